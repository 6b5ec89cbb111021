/*
 * Places a texture on the screen from its object's transform and supplies the rectangle, colour
 * and depth that drawing needs. Enabling and disabling maintain a live list that allEnabled()
 * reads, while allActive() walks the object tree instead. The overloads without a size take it
 * from Input and forward to the sized ones, so hit tests and drawing share one formula.
 */
#include "platform/gui/ScreenImage.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include "platform/input/Input.h"
#include "platform/render/TextureLibrary.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(ScreenImage);

void ScreenImage::declare(TypeBuilder<ScreenImage>& t) {
    LW_FIELD(t, texture);
    LW_FIELD(t, color);
    LW_FIELD(t, pixelInset);
}

void ScreenImage::onEnable() { LiveList<ScreenImage>::add(this); }

void ScreenImage::onDisable() { LiveList<ScreenImage>::remove(this); }

std::vector<ScreenImage*> ScreenImage::allEnabled(const World& world) {
    return LiveList<ScreenImage>::of(world);
}

Rect ScreenImage::screenRect(float screenWidth, float screenHeight) const {
    const glm::vec3 p = transform().position();
    const glm::vec3 s = transform().lossyScale();
    const float w = s.x * screenWidth, h = s.y * screenHeight;
    // On an 800 x 1280 screen, position (0.5, 0.5), scale 0 and inset (-50, -20, 100, 40) give
    // (350, 620, 100, 40): the inset's offset moves the lower-left corner, not the centre.
    return {p.x * screenWidth - w * 0.5f + pixelInset.x, p.y * screenHeight - h * 0.5f + pixelInset.y,
            w + pixelInset.width, h + pixelInset.height};
}

bool ScreenImage::contains(glm::vec2 point, float screenWidth, float screenHeight) const {
    return screenRect(screenWidth, screenHeight).contains(point);
}

Rect ScreenImage::screenRect() const { return screenRect(float(Input::screenWidth()), float(Input::screenHeight())); }

bool ScreenImage::contains(glm::vec2 point) const { return screenRect().contains(point); }

glm::ivec2 ScreenImage::textureSize() const {
    return hasTexture() ? TextureLibrary::of(world()).size(texture) : glm::ivec2(0);
}

const Texture* ScreenImage::textureData() const { return TextureLibrary::of(world()).find(texture); }

float ScreenImage::depth() const { return transform().position().z; }

bool ScreenImage::visible() const { return isActiveAndEnabled() && hasTexture() && color.a > 0.0f; }

Color ScreenImage::drawColor() const {
    // Only alpha is clamped: 0.75 doubles to 1.5 and becomes 1, while a colour channel of 0.75
    // stays 1.5 and brightens the texture.
    return {color.r * 2.0f, color.g * 2.0f, color.b * 2.0f, std::clamp(color.a * 2.0f, 0.0f, 1.0f)};
}

std::vector<ScreenImage*> ScreenImage::allActive(const World& world) {
    std::vector<ScreenImage*> out;
    for (Object* root : world.roots())
        for (ScreenImage* s : root->getAllInChildren<ScreenImage>()) out.push_back(s);
    return out;
}

} // namespace lw
