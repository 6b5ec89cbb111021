/*
 * Carries calls and text between the C++ code and the page's script. The WebPage methods wrap
 * small EM_JS functions, which look up the page's object or a browser one such as navigator and
 * test that it is there before using it, so without a page they do nothing or give a neutral
 * answer. Text going out travels as pointer and length. Text coming back is written into the
 * caller's buffer and its length returned, so a buffer that was too small can be enlarged and the
 * call repeated.
 */
#include "platform/backends/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// The page defines window.lanewayPage; under node there is none.
EM_JS(void, lw_page_notice, (const char* id, int idLength, const char* text, int textLength), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.notice) page.notice(UTF8ToString(id, idLength), UTF8ToString(text, textLength));
});

EM_JS(void, lw_page_first_frame, (), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.firstFrame) page.firstFrame();
});

EM_JS(void, lw_page_fatal, (const char* text, int length), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.fatal) page.fatal(UTF8ToString(text, length));
});

// A missing page or a missing hook counts as no.
EM_JS(int, lw_page_upright, (), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    return page && page.askingForUpright && page.askingForUpright() ? 1 : 0;
});

// Tells what the device can do, not what the player is using: a laptop with a touch screen answers
// yes too.
EM_JS(int, lw_page_touch_screen, (), {
    return typeof navigator !== "undefined" && navigator.maxTouchPoints > 0 ? 1 : 0;
});

// Four numbers (top, right, bottom, left) into `out`; zeros without a page.
EM_JS(void, lw_page_safe_area, (float* out), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    var insets = page && page.safeArea ? page.safeArea() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +insets[i] || 0;
});

EM_JS(int, lw_page_reduced_motion, (), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    return page && page.reducedMotion && page.reducedMotion() ? 1 : 0;
});

EM_JS(void, lw_page_vibrate, (int ms), {
    if (typeof navigator !== "undefined" && navigator.vibrate) {
        // An exception from the browser is swallowed here, so it cannot unwind into the game's
        // code.
        try { navigator.vibrate(ms); } catch (e) {}
    }
});

EM_JS(void, lw_page_picture_lost, (int lost), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.pictureLost) page.pictureLost(!!lost);
});

// The page puts the downloaded pack on Module before the game starts; -1 when
// there is none (under node, or a page of its own).
EM_JS(int, lw_page_pack_size, (), {
    var data = Module["lanewayData"];
    return data && typeof data.byteLength === "number" ? data.byteLength : -1;
});

// Copies the pack into the game's memory and lets the page's copy go.
EM_JS(void, lw_page_pack_take, (char* out), {
    HEAPU8.set(new Uint8Array(Module["lanewayData"]), out);
    Module["lanewayData"] = null;
});

// The parameter's length in UTF-8 bytes, copied to `out` when it fits.
EM_JS(int, lw_page_query, (const char* name, int nameLength, char* out, int capacity), {
    if (typeof location === "undefined") return 0;
    var value = new URLSearchParams(location.search).get(UTF8ToString(name, nameLength)) || "";
    var length = lengthBytesUTF8(value);
    if (length < capacity) stringToUTF8(value, out, capacity);
    return length;
});

// Text the page gives back: its length in UTF-8 bytes, copied to `out` when it fits.
EM_JS(int, lw_page_text, (int which, char* out, int capacity), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    var value = "";
    if (page) {
        // These numbers are the ones address(), takeFragment() and shareOutcome() pass to
        // pageText(), so both sides must change together. Any other number gives an empty text.
        if (which === 0 && page.address) value = page.address();
        if (which === 1 && page.peekFragment) value = page.peekFragment();
        if (which === 2 && page.shareOutcome) value = page.shareOutcome();
    }
    value = String(value || "");
    var length = lengthBytesUTF8(value);
    if (length < capacity) stringToUTF8(value, out, capacity);
    return length;
});

EM_JS(void, lw_page_drop_fragment, (), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.dropFragment) page.dropFragment();
});

EM_JS(void, lw_page_share, (const char* link, int linkLength, const char* text, int textLength), {
    var page = typeof window !== "undefined" ? window.lanewayPage : globalThis.lanewayPage;
    if (page && page.shareLink) page.shareLink(UTF8ToString(link, linkLength), UTF8ToString(text, textLength));
});

// An object already on the window is kept and added to; setting a key again replaces its value.
EM_JS(void, lw_page_state, (const char* key, int keyLength, const char* value, int valueLength), {
    if (typeof window === "undefined") return;
    // By its quoted name, which the release build's minifier leaves alone.
    var state = window["lanewayState"] = window["lanewayState"] || {};
    state[UTF8ToString(key, keyLength)] = UTF8ToString(value, valueLength);
});

// Asks once with 256 bytes and again only if the text did not fit. The copy needs room for a
// closing NUL, so 255 bytes fit and 256 do not. A text of 300 bytes returns 300 with nothing
// copied; the buffer grows to 301, the second call fills it, and the last resize cuts it to 300.
std::string pageText(int which) {
    std::string value(256, '\0');
    int length = lw_page_text(which, value.data(), int(value.size()));
    if (length >= int(value.size())) {
        value.resize(size_t(length) + 1);
        length = lw_page_text(which, value.data(), int(value.size()));
    }
    value.resize(size_t(std::max(length, 0)));
    return value;
}

} // namespace

namespace lw {

std::string WebPage::address() { return pageText(0); }

// Reading and dropping are separate steps because pageText() may have to read a long fragment
// twice; dropping it during the first read would lose it.
std::string WebPage::takeFragment() {
    std::string fragment = pageText(1);
    lw_page_drop_fragment();
    return fragment;
}

// A string_view need not end in a NUL, so the lengths must go along with the pointers.
void WebPage::shareLink(std::string_view link, std::string_view text) {
    lw_page_share(link.data(), int(link.size()), text.data(), int(text.size()));
}

std::string WebPage::shareOutcome() { return pageText(2); }

void WebPage::setState(std::string_view key, std::string_view value) {
    lw_page_state(key.data(), int(key.size()), value.data(), int(value.size()));
}

void WebPage::notice(std::string_view id, std::string_view text) {
    lw_page_notice(id.data(), int(id.size()), text.data(), int(text.size()));
}

void WebPage::firstFrameDrawn() { lw_page_first_frame(); }

void WebPage::fatal(std::string_view text) { lw_page_fatal(text.data(), int(text.size())); }

// Works in two passes like pageText(), starting from 64 bytes. The value arrives already
// percent-decoded. A parameter that is absent and one that is present but empty both give an empty
// string, so callers cannot tell them apart.
std::string WebPage::query(std::string_view name) {
    std::string value(64, '\0');
    int length = lw_page_query(name.data(), int(name.size()), value.data(), int(value.size()));
    if (length >= int(value.size())) {
        value.resize(size_t(length) + 1);
        length = lw_page_query(name.data(), int(name.size()), value.data(), int(value.size()));
    }
    value.resize(size_t(length));
    return value;
}

bool WebPage::askingForUpright() { return lw_page_upright() != 0; }

bool WebPage::touchScreen() { return lw_page_touch_screen() != 0; }

// The page's order is top, right, bottom, left, and the braces fill SafeInsets by position, so its
// fields must be declared in that same order. An entry that is not a number comes through as 0.
SafeInsets WebPage::safeAreaInsets() {
    float v[4] = {0, 0, 0, 0};
    lw_page_safe_area(v);
    return {v[0], v[1], v[2], v[3]};
}

bool WebPage::reducedMotion() { return lw_page_reduced_motion() != 0; }

void WebPage::vibrate(int milliseconds) { lw_page_vibrate(milliseconds); }

void WebPage::pictureLost(bool lost) { lw_page_picture_lost(lost ? 1 : 0); }

// False means there is no pack, and `bytes` is then left as it was. An empty pack is still a
// success and gives an empty string. After a pack with content has been taken the page's reference
// is gone, so a second call returns false.
bool WebPage::takeContentPack(std::string* bytes) {
    const int size = lw_page_pack_size();
    if (size < 0) return false;
    // Sized before data() is taken, since the script writes straight into this memory and does not
    // check the room.
    bytes->resize(size_t(size));
    if (size > 0) lw_page_pack_take(bytes->data());
    return true;
}

} // namespace lw
