/*
 * Moves the camera in two phases, chosen by _rotateAround. Until After sets it, onLateFrame eases
 * the position towards a point offset from the target. Afterwards onFrame turns the camera by the
 * rates xOffset and yOffset1, then refreshes them from the pointer's movement and halves them,
 * while onLateFrame supplies a steady horizontal rate whenever no drag is active. Both methods
 * share these rates and isSingleTouchEnabled.
 */
#include "menu_garage/MenuCamera.h"

#include "menu_garage/GarageUIController.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

LW_REGISTER_COMPONENT(MenuCamera);

void MenuCamera::declare(lw::TypeBuilder<MenuCamera>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, smooth).range(0, 60);
    LW_FIELD(t, distance).range(0, 1000);
    LW_FIELD(t, yVelocity);
    LW_FIELD(t, speed).range(-100, 100);
    LW_FIELD(t, yOffset);
    LW_FIELD(t, yOffset1);
    LW_FIELD(t, _rotateAround);
    LW_FIELD(t, isSingleTouchEnabled);
    LW_FIELD(t, initialPos);
    LW_FIELD(t, xDiff);
    LW_FIELD(t, yDiff);
    LW_FIELD(t, xOffset);
    LW_FIELD(t, touchRightLimit);
    LW_FIELD(t, touchLeftLimit);
    LW_FIELD(t, response);
    LW_FIELD(t, tempXDiff);
    t.message("After", &MenuCamera::After);
    t.message("MoveTheCamera", &MenuCamera::MoveTheCamera);
}

namespace {
// False when there is no live garage controller, so drags are then ignored while the idle orbit
// goes on.
bool carPageCurrent() {
    GarageUIController* garage = GarageUIController::_garageUi;
    return garage && garage->cameraEffectCanPlay;
}

// Euler readings are in [0, 360); a camera tipped slightly upwards reads 355,
// which is -5 here, so the clamp keeps it level instead of flipping it to 50.
float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
} // namespace

void MenuCamera::onFirstFrame() {
    touchLeftLimit = 0.0f;
    touchRightLimit = float(lw::Input::screenWidth());
    invoke("After", 2.0f);
}

void MenuCamera::onFrame() {
    lw::Transform& t = transform();
    const float dt = lw::Time::deltaTime();

    glm::vec3 euler = t.localEulerAngles();
    const float pitch = std::clamp(signedAngle(euler.x), 0.0f, 50.0f);
    if (pitch != signedAngle(euler.x)) {
        euler.x = pitch;
        t.setLocalEulerAngles(euler);
    }

    const glm::vec2 pointer = lw::Input::pointerPosition();
    if (_rotateAround) {
        lw::Object* car = target.get();
        const glm::vec3 centre = car ? car->transform().position() : glm::vec3(0.0f);
        t.rotateAround(centre, {0.0f, 1.0f, 0.0f}, xOffset * 10.0f * dt);
        // The vertical rate has its own limits, inside the clamp above: at a pitch of 32 only a
        // positive rate still turns the camera, at 3 only a negative one.
        if ((yOffset1 < 0.0f && pitch < 30.0f) || (yOffset1 > 0.0f && pitch > 5.0f))
            t.rotateAround(centre, t.right(), yOffset1 * -10.0f * dt);

        const bool dragging = lw::Input::pointerHeld() && carPageCurrent() && pointer.x > touchLeftLimit &&
                              pointer.x < touchRightLimit;
        // A drag starts only with a press inside the limits. Leaving them or the car page ends it,
        // and holding on does not resume it.
        if (!dragging) {
            isSingleTouchEnabled = false;
        } else if (lw::Input::pointerPressed()) {
            initialPos = {pointer, 0.0f};
            isSingleTouchEnabled = true;
        }
    }

    if (isSingleTouchEnabled && carPageCurrent()) {
        xDiff = pointer.x - initialPos.x;
        if (xDiff != 0.0f) tempXDiff = xDiff;
        yDiff = pointer.y - initialPos.y;
        // Moving the start point along makes the differences per frame, not since the press. Ten
        // pixels sideways with response 2 give a rate of 20, halved below to 10, which turns the
        // next frame at 100 degrees a second.
        initialPos = {pointer, 0.0f};
        if (std::abs(xDiff) > 0.01f) xOffset = xDiff * response;
        if (std::abs(yDiff) > 0.01f) yOffset1 = yDiff * response;
        yOffset1 = std::clamp(yOffset1, -10.0f, 10.0f);
    }

    xOffset *= 0.5f;
    yOffset1 *= 0.5f;
}

void MenuCamera::onLateFrame() {
    lw::Transform& t = transform();
    if (!_rotateAround) {
        lw::Object* car = target.get();
        if (!car) return;
        const lw::Transform& goal = car->transform();
        const float dt = lw::Time::deltaTime();
        const float roll = lw::smoothDampAngle(t.localEulerAngles().z, goal.eulerAngles().z, yVelocity, smooth, dt);
        const glm::quat turn = glm::angleAxis(glm::radians(roll), glm::vec3(0.0f, 0.0f, 1.0f));
        // Only the smoothed roll turns this offset; the target's heading does not.
        const glm::vec3 wanted = goal.position() + turn * glm::vec3(0.0f, yOffset, -distance);
        t.setPosition(lw::lerp(t.position(), wanted, dt * speed * 10.0f));
        t.lookAt(goal.position());
        return;
    }
    if (!isSingleTouchEnabled) {
        // The idle orbit: one degree a second with the default response, the way of the last drag.
        xDiff = tempXDiff > 0.0f ? 0.05f : -0.05f;
        // Set anew after onFrame's halving, so the idle rate does not die away.
        xOffset = xDiff * response;
    }
}
