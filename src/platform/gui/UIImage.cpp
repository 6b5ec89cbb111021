#include "platform/gui/UIImage.h"

#include "platform/core/FieldTraits.h"
#include "platform/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(UIImage);

void UIImage::declare(TypeBuilder<UIImage>& t) {
    declareElement(t);
    LW_FIELD(t, picture);
    LW_FIELD(t, fillAmount);
    LW_FIELD(t, fillDirection);
}

namespace {
float clampFill(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
} // namespace

void UIImage::setFillAmount(float amount) { fillAmount = clampFill(amount); }

// Scene data and tweens write the field directly, so drawing clamps again.
float UIImage::clampedFill() const { return clampFill(fillAmount); }

namespace {
// The filled part of a unit square for a direction.
Rect filledPart(float f, FillDirection d) {
    switch (d) {
    case FillDirection::leftToRight: return {0, 0, f, 1};
    case FillDirection::rightToLeft: return {1 - f, 0, f, 1};
    case FillDirection::bottomToTop: return {0, 0, 1, f};
    case FillDirection::topToBottom: return {0, 1 - f, 1, f};
    }
    return {0, 0, 1, 1};
}
} // namespace

Rect UIImage::fillRect(float screenWidth, float screenHeight) const {
    const Rect r = screenRect(screenWidth, screenHeight);
    const Rect part = filledPart(clampedFill(), fillDirection);
    return {r.x + part.x * r.width, r.y + part.y * r.height, part.width * r.width, part.height * r.height};
}

Rect UIImage::fillUv() const {
    Rect uv = filledPart(clampedFill(), fillDirection);
    // A mirrored element shows its picture flipped (u -> 1 - u): a negative
    // uv size runs the picture backwards across the drawn part.
    const glm::bvec2 m = mirrored();
    if (m.x) uv = {1.0f - uv.x, uv.y, -uv.width, uv.height};
    if (m.y) uv = {uv.x, 1.0f - uv.y, uv.width, -uv.height};
    return uv;
}

const Texture* UIImage::pictureData() const { return TextureLibrary::of(world()).find(picture); }

} // namespace lw
