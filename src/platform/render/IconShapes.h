#pragma once
// The icon shapes of texture recipes as signed distance functions. Coordinates
// are the icon's box mapped to [-1, 1] on both axes (y up); distances are in
// the same units, negative inside. Drawing takes coverage from the distance in
// pixels, which gives antialiased edges at any size.
#include "platform/core/FieldInfo.h"

#include <glm/glm.hpp>

#include <limits>

namespace lw {

LW_ENUM(IconShape, star, lock, hand, coin, goldBar, arrow, soundOn, soundOff, pause, play, home, retry, circle);

struct IconDistance {
    float body = std::numeric_limits<float>::infinity();   // the shape, in the icon colour
    float detail = std::numeric_limits<float>::infinity(); // drawn over it in the detail colour
};

IconDistance iconDistance(IconShape shape, glm::vec2 p);

} // namespace lw
