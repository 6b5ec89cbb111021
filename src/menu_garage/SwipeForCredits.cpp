/*
 * Scrolls the credits by moving a target height and easing the object towards it each frame. Input
 * and the automatic climb change only _targetVal, while resets also write the height directly
 * through setHeight. The static moveCredits gates this for every instance.
 */
#include "menu_garage/SwipeForCredits.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/input/Input.h"
#include "progress/StaticVariables.h"

#include <algorithm>

LW_REGISTER_COMPONENT(SwipeForCredits);

void SwipeForCredits::declare(lw::TypeBuilder<SwipeForCredits>& t) {
    LW_FIELD(t, _target);
    LW_FIELD(t, _min);
    LW_FIELD(t, _max);
    LW_FIELD(t, _targetVal);
}
LW_STATIC_FIELD(SwipeForCredits, moveCredits);

namespace {
// Height units per second the roll climbs by itself.
constexpr float climbSpeed = 0.25f;
} // namespace

void SwipeForCredits::onFirstFrame() {
    _target = &object();
    const glm::vec3 p = transform().localPosition();
    _targetVal = {p.x, _min, p.z};
}

void SwipeForCredits::onFrame() {
    if (!moveCredits) {
        _targetVal.y = 0.0f;
        setHeight(0.0f);
        return;
    }
    const float dt = lw::Time::deltaTime();
    if (!StaticVariables::forMobile) {
        // Holding the pointer replaces the automatic climb, so holding it without vertical
        // movement pauses the roll.
        if (lw::Input::pointerHeld())
            _targetVal.y += lw::Input::verticalAxis() * dt;
        else
            _targetVal.y += climbSpeed * dt;
    } else if (lw::Input::touchCount() > 0) {
        for (int i = 0; i < lw::Input::touchCount(); ++i) {
            const lw::Touch& touch = lw::Input::touch(i);
            if (touch.phase == lw::TouchPhase::Moved) _targetVal.y += touch.deltaPosition.y * dt;
        }
    } else {
        _targetVal.y += climbSpeed * dt;
    }
    // The inner max keeps the bounds in order when _max is below _min, which std::clamp requires.
    _targetVal.y = std::clamp(_targetVal.y, _min, std::max(_min, _max));
    if (_targetVal.y >= _max) {
        // The roll has run through: start again from the bottom.
        _targetVal.y = 0.0f;
        // Moves the object as well as the target; otherwise it would visibly ease back down.
        setHeight(0.0f);
    }
    lw::Transform& t = transform();
    // Covers a fraction of the remaining distance: 4% at a frame time of 0.02.
    t.setLocalPosition(glm::mix(t.localPosition(), _targetVal, 2.0f * dt));
}

void SwipeForCredits::onDisable() {
    _targetVal.y = 0.0f;
    setHeight(-0.5f);
}

void SwipeForCredits::setHeight(float y) {
    lw::Transform& t = transform();
    glm::vec3 p = t.localPosition();
    p.y = y;
    t.setLocalPosition(p);
}
