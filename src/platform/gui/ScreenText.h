#pragma once
// A flat screen text: placed like a screen image (the object's world position
// in viewport fractions, z the depth shared with screen images) plus a pixel
// offset; the anchor says which point of the text block sits there. The colour
// is used as it is (white is plain white text), alpha 0 invisible.
#include "platform/core/Engine.h"
#include "platform/math/Rect.h"
#include "platform/math/Tintable.h"
#include "platform/render/Font.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace lw {

class ScreenText : public Component, public Tintable {
public:
    std::string text;
    int fontSize = 16;  // em size in pixels; below 1 nothing is drawn
    std::string font;   // bundle font name, empty = the game font
    Color color{1, 1, 1, 1};
    glm::vec2 pixelOffset{0.0f};
    TextAnchor anchor = TextAnchor::upperLeft;
    TextAlignment alignment = TextAlignment::left;
    float lineSpacing = 1.0f;

    // The anchor point in screen pixels, origin bottom-left.
    glm::vec2 screenPoint(float screenWidth, float screenHeight) const;
    // Glyph quads in screen pixels.
    TextLayout layout(float screenWidth, float screenHeight) const;
    // The text block's box in screen pixels.
    Rect screenRect(float screenWidth, float screenHeight) const;
    const Font& fontData() const;

    float depth() const;
    bool visible() const;

    Color tint() const override { return color; }
    void setTint(const Color& c) override { color = c; }

    // Every screen text whose object is active in the scene, in scene order.
    static std::vector<ScreenText*> allActive(const World& world);
    // The enabled ones on active objects, kept as they are enabled.
    static std::vector<ScreenText*> allEnabled(const World& world);

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<ScreenText>& t);

private:
    mutable std::shared_ptr<const Font> font_;
    mutable std::string fontName_;
};

} // namespace lw
