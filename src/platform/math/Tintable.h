#pragma once
// Anything with a colour that tweens can change: screen images, screen texts,
// canvas labels and images, renderer materials. Alpha 0 hides; for screen
// images a tint of 0.5 in every channel draws the texture unchanged.
#include "platform/math/Color.h"

namespace lw {

class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void setTint(const Color& c) = 0;
};

} // namespace lw
