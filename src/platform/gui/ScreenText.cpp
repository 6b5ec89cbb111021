/*
 * Lays out a text at a point taken from its object's transform plus a pixel offset. layout() and
 * screenRect() share that point, the font and the line spacing, so the box matches the glyphs only
 * while both treat the anchor alike. Enabling and disabling maintain the live list behind
 * allEnabled(), and allActive() walks the object tree.
 */
#include "platform/gui/ScreenText.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include <vector>

namespace lw {

LW_REGISTER_COMPONENT(ScreenText);

void ScreenText::declare(TypeBuilder<ScreenText>& t) {
    LW_FIELD(t, text);
    LW_FIELD(t, fontSize).range(0, 1000);
    LW_FIELD(t, font);
    LW_FIELD(t, color);
    LW_FIELD(t, pixelOffset);
    LW_FIELD(t, anchor);
    LW_FIELD(t, alignment);
    LW_FIELD(t, lineSpacing).range(0, 10);
}

void ScreenText::onEnable() { LiveList<ScreenText>::add(this); }

void ScreenText::onDisable() { LiveList<ScreenText>::remove(this); }

std::vector<ScreenText*> ScreenText::allEnabled(const World& world) {
    return LiveList<ScreenText>::of(world);
}

glm::vec2 ScreenText::screenPoint(float screenWidth, float screenHeight) const {
    const glm::vec3 p = transform().position();
    return glm::vec2(p.x * screenWidth, p.y * screenHeight) + pixelOffset;
}

const Font& ScreenText::fontData() const {
    // Scene data can swap the font at any time (a screen's replacement font).
    if (!font_ || fontName_ != font) {
        font_ = Font::get(world().content(), font);
        fontName_ = font;
    }
    return *font_;
}

TextLayout ScreenText::layout(float screenWidth, float screenHeight) const {
    // Returning before fontData() means a text too small to draw never loads its font here.
    if (fontSize < 1) return {};
    return fontData().layout(text, float(fontSize), screenPoint(screenWidth, screenHeight), anchor, alignment,
                             lineSpacing);
}

Rect ScreenText::screenRect(float screenWidth, float screenHeight) const {
    if (fontSize < 1) return {};
    const TextMetrics m = fontData().measure(text, float(fontSize), lineSpacing);
    const glm::vec2 p = screenPoint(screenWidth, screenHeight);
    const int a = int(anchor);
    // The anchor's value is read as row * 3 + column, with row 0 at the top. For value 4, a 100 x
    // 40 block at (200, 300) gets its lower-left corner at (150, 280); for value 0 it is (200,
    // 260).
    return {p.x - m.width * 0.5f * float(a % 3), p.y + m.height * 0.5f * float(a / 3) - m.height, m.width, m.height};
}

float ScreenText::depth() const { return transform().position().z; }

bool ScreenText::visible() const { return isActiveAndEnabled() && !text.empty() && fontSize >= 1 && color.a > 0.0f; }

std::vector<ScreenText*> ScreenText::allActive(const World& world) {
    std::vector<ScreenText*> out;
    for (Object* root : world.roots())
        for (ScreenText* s : root->getAllInChildren<ScreenText>()) out.push_back(s);
    return out;
}

} // namespace lw
