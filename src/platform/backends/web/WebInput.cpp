/*
 * Turns browser callbacks into calls on one InputBuilder. The handlers that attach() registers
 * carry the WebInput as their user data and unpack each event into a plain method, which converts
 * the position with toPixels() and passes it on. Fingers, the mouse button and the keys that are
 * held are also remembered here, so that releaseAll() can let go of them without an event.
 * Gamepads take another path: pollGamepads() samples them and hands one merged state to the
 * GamepadMapper.
 */
#include "platform/backends/web/WebInput.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include <emscripten/html5.h>

#include "platform/input/InputBuilder.h"

namespace lw {
namespace {

// Codes name the key's place on the keyboard, not the letter printed there, so KeyW stays in the
// same spot on every layout. Both Enter keys give Key::Enter and so share one bit in keysHeld_.
std::optional<Key> keyFromCode(std::string_view code) {
    static constexpr struct {
        std::string_view code;
        Key key;
    } table[] = {
        {"Escape", Key::Escape}, {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}, {"KeyA", Key::A},         {"KeyD", Key::D},          {"KeyW", Key::W},
        {"KeyS", Key::S},         {"Space", Key::Space},    {"Enter", Key::Enter},     {"NumpadEnter", Key::Enter},
        {"KeyP", Key::Pause},
    };
    for (const auto& entry : table)
        if (entry.code == code) return entry.key;
    return std::nullopt;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that are merely still down. Without this test a second
        // finger's touchstart would press the first one again.
        if (!t.isChanged) continue;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: input->touchStart(t.identifier, double(t.clientX), double(t.clientY)); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: input->touchMove(t.identifier, double(t.clientX), double(t.clientY)); break;
        case EMSCRIPTEN_EVENT_TOUCHEND: input->touchEnd(t.identifier, double(t.clientX), double(t.clientY)); break;
        default: input->touchCancel(t.identifier); break;
        }
    }
    return EM_TRUE;
}

// Only button 0, the main one, counts. The return value tells Emscripten whether to cancel the
// browser's default action: a press on the canvas does, while releases and movement, heard on the
// whole window, leave it alone.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    const double x = double(e->clientX), y = double(e->clientY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button != 0) return EM_FALSE;
        input->mouseDown(x, y);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (e->button != 0) return EM_FALSE;
        input->mouseUp(x, y);
        return EM_FALSE;
    default: input->mouseMove(x, y); return EM_FALSE;
    }
}

// The answer of key() becomes the answer to the browser, so keys the game does not use keep their
// normal effect on the page.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<WebInput*>(user)->key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
}

} // namespace

WebInput::WebInput(InputBuilder& builder) : builder_(builder) {}

WebInput::~WebInput() { detach(); }

void WebInput::attach(const std::string& canvas) {
    // Takes the listeners off the earlier canvas first; once canvas_ is overwritten its selector
    // would be lost.
    detach();
    canvas_ = canvas;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_FALSE, onTouch);
    emscripten_set_mousedown_callback(c, this, EM_FALSE, onMouse);
    // On the window, so a drag that leaves the page still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onKey);
}

void WebInput::detach() {
    // A selector in canvas_ marks the listeners as set, so a second detach(), or the destructor
    // after one, does nothing.
    if (canvas_.empty()) return;
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    // Cleared last, because c points into this string.
    canvas_.clear();
}

// The origin is in canvas pixels, so it is subtracted after scaling. With scale 2 and origin (0,
// 94), CSS (100, 200) becomes (200, 306) from the top-left of the game's screen, which the builder
// then converts.
glm::vec2 WebInput::toPixels(double cssX, double cssY) const {
    return builder_.fromTopLeft({float(cssX * scale_.x - origin_.x), float(cssY * scale_.y - origin_.y)});
}

void WebInput::touchStart(long id, double cssX, double cssY) {
    if (!builder_.touchScreen()) {
        // A finger on a laptop's screen: the mouse lets go and fingers take over.
        if (mouseHeld_) builder_.mouseUp(mouseAt_);
        // With this cleared, the button's real release later finds nothing held and is ignored by
        // mouseUp().
        mouseHeld_ = false;
        builder_.setTouchScreen(true);
    }
    // An id is kept once, so releaseAll() cancels each finger a single time.
    if (std::find(fingers_.begin(), fingers_.end(), id) == fingers_.end()) fingers_.push_back(id);
    builder_.touchDown(int(id), toPixels(cssX, cssY));
}

void WebInput::touchMove(long id, double cssX, double cssY) {
    if (builder_.touchScreen()) builder_.touchMove(int(id), toPixels(cssX, cssY));
}

void WebInput::touchEnd(long id, double cssX, double cssY) {
    // Forgotten whatever the builder's mode is: an id left behind would make mouseDown() refuse
    // the mouse while touch mode lasts.
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), id), fingers_.end());
    if (builder_.touchScreen()) builder_.touchUp(int(id), toPixels(cssX, cssY));
}

void WebInput::touchCancel(long id) {
    fingers_.erase(std::remove(fingers_.begin(), fingers_.end(), id), fingers_.end());
    if (builder_.touchScreen()) builder_.touchCancel(int(id));
}

void WebInput::mouseDown(double cssX, double cssY) {
    if (builder_.touchScreen()) {
        if (!fingers_.empty()) return; // fingers are down: they keep the pointer
        builder_.setTouchScreen(false);
    }
    mouseHeld_ = true;
    mouseAt_ = toPixels(cssX, cssY);
    builder_.mouseDown(mouseAt_);
}

void WebInput::mouseMove(double cssX, double cssY) {
    // Movement alone does not end touch mode; that takes a press with no finger down.
    if (builder_.touchScreen()) return;
    mouseAt_ = toPixels(cssX, cssY);
    builder_.mouseMove(mouseAt_);
}

void WebInput::mouseUp(double cssX, double cssY) {
    // Releases come from the whole window, so this one may belong to a press outside the canvas,
    // or to one already ended by a touch or by releaseAll().
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    mouseAt_ = toPixels(cssX, cssY);
    builder_.mouseUp(mouseAt_);
}

bool WebInput::key(std::string_view code, bool down, bool repeat) {
    const std::optional<Key> k = keyFromCode(code);
    if (!k) return false;
    // The mask has 32 bits, so Key values must stay below 32.
    const std::uint32_t bit = 1u << int(*k);
    if (down) {
        // A key held down through releaseAll() comes back as a repeat, and so is not pressed anew
        // until it has really been let go.
        if (!repeat && !(keysHeld_ & bit)) builder_.keyDown(*k);
        keysHeld_ |= bit;
    } else {
        if (keysHeld_ & bit) builder_.keyUp(*k);
        keysHeld_ &= ~bit;
    }
    // Also true for repeats and releases, so the page does not scroll while an arrow key is held.
    return true;
}

void WebInput::pollGamepads() {
    GamepadState all;
    // The sample must be taken before the count and the states are read. If it fails, or no pad
    // qualifies, `all` keeps its defaults and the mapper is still updated with it.
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent e;
            if (emscripten_get_gamepad_status(i, &e) != EMSCRIPTEN_RESULT_SUCCESS || !e.connected) continue;
            if (std::string_view(e.mapping) != "standard") continue; // button numbers would mean nothing
            // A button the pad does not have reads as not pressed.
            const auto button = [&](int b) { return b < e.numButtons && e.digitalButton[b] != 0; };
            GamepadState pad;
            pad.connected = true;
            pad.a = button(0);
            pad.b = button(1);
            pad.start = button(9);
            pad.up = button(12);
            pad.down = button(13);
            pad.left = button(14);
            pad.right = button(15);
            pad.stickX = e.numAxes > 0 ? float(e.axis[0]) : 0.0f;
            pad.stickY = e.numAxes > 1 ? -float(e.axis[1]) : 0.0f; // the browser counts down as positive
            all = all.combined(pad);
        }
    }
    pads_.update(all, builder_);
}

void WebInput::releaseAll() {
    pads_.releaseAll(builder_);
    for (long id : fingers_)
        if (builder_.touchScreen()) builder_.touchCancel(int(id));
    fingers_.clear();
    if (mouseHeld_) {
        mouseHeld_ = false;
        // No event gives a position here, so the last one seen is used.
        builder_.mouseUp(mouseAt_);
    }
    for (int k = 0; k < keyCount; ++k)
        if (keysHeld_ & (1u << k)) builder_.keyUp(Key(k));
    keysHeld_ = 0;
}

} // namespace lw
