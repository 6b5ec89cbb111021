#include "menu_garage/CreditsWindow.h"

#include "menu_garage/SwipeForCredits.h"
#include "platform/core/FieldTraits.h"
#include "platform/gui/ScreenText.h"
#include "platform/input/Input.h"

#include <algorithm>

LW_REGISTER_COMPONENT(CreditsWindow);

void CreditsWindow::declare(lw::TypeBuilder<CreditsWindow>& t) {
    LW_FIELD(t, top);
    LW_FIELD(t, bottom);
}

namespace {
int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')) + 1; }
} // namespace

std::string CreditsWindow::Clip(const std::string& text, float blockTop, float lineHeight, float windowBottom,
                                float windowTop) {
    std::string out;
    size_t start = 0;
    for (int i = 0;; ++i) {
        const size_t end = text.find('\n', start);
        const float lineTop = blockTop - float(i) * lineHeight;
        const bool inside = lineTop <= windowTop && lineTop - lineHeight >= windowBottom;
        if (inside) out.append(text, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void CreditsWindow::onFirstFrame() {
    if (const lw::ScreenText* t = get<lw::ScreenText>()) text_ = t->text;
}

void CreditsWindow::onLateFrame() {
    lw::ScreenText* t = get<lw::ScreenText>();
    if (!t || text_.empty()) return;
    const float w = float(lw::Input::screenWidth());
    const float h = float(lw::Input::screenHeight());
    if (w <= 0.0f || h <= 0.0f) return;
    // Measure the whole text where it stands now: the clipped one has the same
    // line count, but its width (and so nothing here) may differ.
    t->text = text_;
    const lw::Rect block = t->screenRect(w, h);
    const float lineHeight = block.height / float(lineCount(text_));
    t->text = Clip(text_, block.yMax(), lineHeight, bottom * h, top * h);
    // The roll has run through once the last line is above the window: the
    // block's top is then its own height above the window's top.
    if (SwipeForCredits* roll = get<SwipeForCredits>())
        roll->_max = std::max(roll->_min, top + block.height / h);
}
