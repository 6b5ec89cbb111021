#pragma once
// The slide shared by the GUI elements that wait beside their resting place
// and slide in (MoveUIBase, UIAnimationForBetween): along x from the left or
// the right, along y from above or below, in screen fractions.
#include "platform/core/Engine.h"
#include "platform/tween/TweenOptions.h"

struct UISlide {
    bool xDir = false, left = false; // along x; from the left (else the right)
    bool yDir = false, up = false;   // along y; from above (else below)

    // Moves the element `distance` off its resting place, the way it will come
    // in from, and returns the resting coordinate (y's when both axes slide).
    float moveOffRest(lw::Transform& t, float distance) const;
    // Tweens to the resting coordinate `rest`.
    void slideIn(lw::Object* o, float rest, lw::TweenOptions how) const;
    // Tweens to one unit off `rest`, the way the element came in, whatever
    // distance it waited at.
    void slideOut(lw::Object* o, float rest, lw::TweenOptions how) const;
};
