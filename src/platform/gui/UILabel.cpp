/*
 * Turns a canvas element's rectangle into laid-out text. layout() scales the font size to screen
 * pixels, finds the anchor's point in the screen rectangle and passes both to the cached font,
 * which is fetched again only when its name changes.
 */
#include "platform/gui/UILabel.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(UILabel);

void UILabel::declare(TypeBuilder<UILabel>& t) {
    declareElement(t);
    LW_FIELD(t, text);
    LW_FIELD(t, fontSize).range(0, 1000);
    LW_FIELD(t, font);
    LW_FIELD(t, textAnchor);
    LW_FIELD(t, lineSpacing).range(0, 10);
}

const Font& UILabel::fontData() const {
    if (!font_ || fontName_ != font) {
        font_ = Font::get(world().content(), font);
        fontName_ = font;
    }
    return *font_;
}

float UILabel::screenFontSize(float screenWidth, float screenHeight) const {
    // The absolute value keeps the size positive under a mirroring scale.
    return fontSize * std::abs(relativeScale().y) * scaleFactor(screenWidth, screenHeight);
}

TextLayout UILabel::layout(float screenWidth, float screenHeight) const {
    const float px = screenFontSize(screenWidth, screenHeight);
    // Written as a negation so that a not-a-number size is turned away along with zero and below.
    if (!(px > 0.0f)) return {};
    const Rect r = screenRect(screenWidth, screenHeight);
    const int a = int(textAnchor);
    // The anchor names a point of the rectangle and the same point of the text block.
    const glm::vec2 point(r.x + r.width * 0.5f * float(a % 3), r.yMax() - r.height * 0.5f * float(a / 3));
    // The anchor's column doubles as the alignment, so TextAlignment's values must run in the same
    // order as the columns.
    const auto alignment = TextAlignment(a % 3);
    return fontData().layout(text, px, point, textAnchor, alignment, lineSpacing);
}

} // namespace lw
