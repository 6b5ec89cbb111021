/*
 * Adds finger drags to a clamped target and eases the object toward it every frame.
 */
#include "driving/SwipeScriptnew.h"

#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"

LW_REGISTER_COMPONENT(SwipeScriptnew);

void SwipeScriptnew::declare(lw::TypeBuilder<SwipeScriptnew>& t) {
    LW_FIELD(t, _min).range(-1000, 1000);
    LW_FIELD(t, _max).range(-1000, 1000);
    LW_FIELD(t, kk_speed).range(0, 100);
    LW_FIELD(t, horizontal);
}

void SwipeScriptnew::onFirstFrame() {
    _targetVal = transform().position();
    _targetVal[horizontal ? 0 : 1] = _max;
}

void SwipeScriptnew::onFrame() {
    const float dt = lw::Time::deltaTime();
    const int axis = horizontal ? 0 : 1;
    float& moved = _targetVal[axis];
    // All moving fingers add up: 50 pixels at dt 0.02 and kk_speed 2 push the target 2 units.
    for (const lw::Touch& touch : lw::Input::state().touches)
        if (touch.phase == lw::TouchPhase::Moved) moved += touch.deltaPosition[axis] * dt * kk_speed;
    // Clamping the stored target discards any overshoot, so a drag back from a limit takes effect
    // at once.
    moved = lw::clamp(moved, _min, _max);
    transform().setPosition(lw::lerp(transform().position(), _targetVal, 4.0f * dt));
}
