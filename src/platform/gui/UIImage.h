#pragma once
// A canvas image: a picture drawn in the element's rectangle, tinted by its
// colour (white = unchanged). The fill amount (0..1) draws only that part of
// it, growing in the fill direction: progress bars.
#include "platform/gui/CanvasElement.h"

#include <string>

namespace lw {

class Texture;

LW_ENUM(FillDirection, leftToRight, rightToLeft, bottomToTop, topToBottom);

class UIImage : public CanvasElement {
public:
    std::string picture; // texture name; empty draws the colour alone
    float fillAmount = 1.0f;
    FillDirection fillDirection = FillDirection::leftToRight;

    // Clamped to 0..1; not-a-number counts as empty.
    void setFillAmount(float amount);
    float clampedFill() const;

    // The drawn part in screen pixels, and the matching part of the picture.
    Rect fillRect(float screenWidth, float screenHeight) const;
    Rect fillUv() const;
    const Texture* pictureData() const;
    bool visible() const { return isActiveAndEnabled() && color.a > 0.0f && clampedFill() > 0.0f; }

    static void declare(TypeBuilder<UIImage>& t);
};

} // namespace lw
