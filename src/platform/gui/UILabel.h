#pragma once
// A canvas text label: text drawn inside the element's rectangle, placed by the
// anchor within it (middleCenter centres it). The font size is in reference
// units, so it scales with the page and with the object's scale.
#include "platform/gui/CanvasElement.h"
#include "platform/render/Font.h"

#include <memory>
#include <string>

namespace lw {

class UILabel : public CanvasElement {
public:
    std::string text;
    float fontSize = 32.0f;
    std::string font; // bundle font name, empty = the game font
    TextAnchor textAnchor = TextAnchor::middleCenter;
    float lineSpacing = 1.0f;

    void setText(std::string t) { text = std::move(t); }
    // The em size in screen pixels on this screen.
    float screenFontSize(float screenWidth, float screenHeight) const;
    // Glyph quads in screen pixels.
    TextLayout layout(float screenWidth, float screenHeight) const;
    const Font& fontData() const;
    bool visible() const { return isActiveAndEnabled() && !text.empty() && color.a > 0.0f; }

    static void declare(TypeBuilder<UILabel>& t);

private:
    mutable std::shared_ptr<const Font> font_;
    mutable std::string fontName_;
};

} // namespace lw
