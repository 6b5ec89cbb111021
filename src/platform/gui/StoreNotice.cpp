/*
 * Shows a stored notice once and hides its own object when the time is up or the pointer is
 * pressed. onFirstFrame() takes the text from Prefs, clears it there and sets the deadline, and
 * onFrame() then checks for a new screen width before testing whether to hide. Both go through
 * layOut(), which does nothing until the width changes.
 */
#include "platform/gui/StoreNotice.h"

#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(StoreNotice);

void StoreNotice::declare(TypeBuilder<StoreNotice>& t) {
    LW_FIELD(t, label);
    LW_FIELD(t, backdrop);
    LW_FIELD(t, seconds).range(0, 3600);
    LW_FIELD(t, padding);
}

std::string StoreNotice::wrap(const std::string& text, const Font& font, float pixelSize, float maxWidth) {
    std::string out, line;
    auto endLine = [&] {
        // An empty line adds nothing, so the closing call after a final full stop leaves no
        // trailing line break.
        if (line.empty()) return;
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    size_t at = 0;
    while (at < text.size()) {
        const size_t space = text.find(' ', at);
        const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // The test needs a non-empty line, which lets an overlong word start a line and stay whole
        // instead of leaving a blank line before it.
        if (!line.empty() && font.measure(longer, pixelSize).width > maxWidth) {
            endLine();
            line = word;
        } else {
            line = longer;
        }
        // Any word ending in one of these marks closes its line, even an abbreviation in
        // mid-sentence.
        if (word.back() == '.' || word.back() == '!' || word.back() == '?') endLine();
    }
    endLine();
    return out;
}

void StoreNotice::onFirstFrame() {
    notice_ = Prefs::notice();
    if (notice_.empty()) {
        object().setActive(false);
        return;
    }
    Prefs::setNotice(""); // told once; a later scene with a notice stays hidden
    hideAt_ = world().clock().unscaledTime + double(seconds);
    justShown_ = true;
    layOut();
}

void StoreNotice::layOut() {
    ScreenText* text = label.get();
    const int width = Input::screenWidth();
    // A missing label returns before the width is recorded, so a label set later is still laid
    // out.
    if (!text || width <= 0 || width == laidOutWidth_) return;
    laidOutWidth_ = width;
    const float size = float(text->fontSize);
    // Wrapping starts from notice_, not from the label's text, which already holds the line breaks
    // of the previous width.
    text->text = wrap(notice_, text->fontData(), size, float(width) - 2.0f * padding);
    if (ScreenImage* back = backdrop.get()) {
        const TextMetrics m = text->fontData().measure(text->text, size, text->lineSpacing);
        const float w = std::min(float(width), m.width + 2.0f * padding);
        const float h = m.height + 2.0f * padding;
        // The offset of minus half the size centres the backdrop on its own position if its scale
        // is 0: a 300 x 40 text with padding 16 gives (-166, -36, 332, 72).
        back->pixelInset = Rect{-w / 2.0f, -h / 2.0f, w, h};
    }
}

void StoreNotice::onFrame() {
    layOut(); // a resized window re-wraps
    if (justShown_) { // a press in the frame the notice appears was not aimed at it
        justShown_ = false;
        return;
    }
    if (world().clock().unscaledTime >= hideAt_ || Input::pointerPressed()) object().setActive(false);
}

} // namespace lw
