/*
 * Turns one-finger drags into a rotation that glides on and slows down after the finger stops.
 * Each frame reads the touch into xOffset and yOffset, damps both, applies them to the object's
 * angles and then moves the local position towards targetPos. The offsets carry over between
 * frames, which is what makes the glide.
 */
#include "menu_garage/CameraTouchMovementControl.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

LW_REGISTER_COMPONENT(CameraTouchMovementControl);
LW_STATIC_FIELD(CameraTouchMovementControl, Instance);

void CameraTouchMovementControl::declare(lw::TypeBuilder<CameraTouchMovementControl>& t) {
    LW_FIELD(t, isSingleTouchEnabled);
    LW_FIELD(t, initialPos);
    LW_FIELD(t, xDiff);
    LW_FIELD(t, yDiff);
    LW_FIELD(t, xOffset);
    LW_FIELD(t, yOffset);
    LW_FIELD(t, eulerAngle);
    LW_FIELD(t, response);
    LW_FIELD(t, yMinLimit);
    LW_FIELD(t, yMaxLimit);
    LW_FIELD(t, touchRightLimit);
    LW_FIELD(t, touchLeftLimit);
    LW_FIELD(t, targetPos);
    LW_FIELD(t, f_PosLerpSpeed);
    t.message("CheckForLerpingPosition", &CameraTouchMovementControl::CheckForLerpingPosition);
}

void CameraTouchMovementControl::onCreate() {
    Instance = this;
    if (lw::Camera* camera = lw::Camera::main()) {
        // Replaces whatever distances the camera had; the list must hold 32 entries before 13 and
        // 19 are written.
        camera->layerCullDistances.assign(32, 0.0f);
        camera->layerCullDistances[13] = 50.0f;
        camera->layerCullDistances[19] = 50.0f;
    }
}

void CameraTouchMovementControl::onDestroy() {
    // A static reference must not outlive its scene.
    if (Instance == this) Instance = nullptr;
}

void CameraTouchMovementControl::onFirstFrame() {
    eulerAngle = transform().eulerAngles();
    touchLeftLimit = 0.0f;
    touchRightLimit = float(lw::Input::screenWidth());
}

void CameraTouchMovementControl::onFrame() {
    if (lw::Input::touchCount() == 1) {
        const lw::Touch& touch = lw::Input::touch(0);
        const glm::vec2 pointer = lw::Input::pointerPosition();
        // Both limits are exclusive. A finger that slides out of the range ends its drag, and
        // sliding back in does not resume it: only a new Began does.
        if (!(touch.position.x > touchLeftLimit && touch.position.x < touchRightLimit)) {
            isSingleTouchEnabled = false;
        } else {
            if (touch.phase == lw::TouchPhase::Began) {
                // Starting from the pointer makes the first difference zero, so a new touch causes
                // no jump.
                initialPos = {pointer, 0.0f};
                isSingleTouchEnabled = true;
            }
            if (touch.phase == lw::TouchPhase::Ended || touch.phase == lw::TouchPhase::Canceled) {
                isSingleTouchEnabled = false;
            } else if (isSingleTouchEnabled) {
                xDiff = pointer.x - initialPos.x;
                yDiff = pointer.y - initialPos.y;
                initialPos = {pointer, 0.0f};
                // A resting finger leaves the offset alone, so the damping below brings it to a
                // stop instead of the drag being cut off.
                if (std::abs(xDiff) > 0.01f) xOffset = xDiff * response;
                if (std::abs(yDiff) > 0.01f) yOffset = yDiff * response;
            }
        }
    } else {
        isSingleTouchEnabled = false;
    }

    // With response 0.1 a 20 pixel move sets xOffset to 2; the object turns 1.9 degrees this
    // frame, 1.805 the next, and about 38 in all if no further move follows. Pitch fades faster.
    xOffset *= 0.95f;
    yOffset *= 0.9f;

    lw::Transform& t = transform();
    const glm::vec3 current = t.eulerAngles();
    // yMinLimit must not exceed yMaxLimit, as std::clamp requires. With the limits 10 and 80, a
    // pitch of 12 and a yOffset of 5 give 10, not 7.
    const float pitch = std::clamp(current.x - yOffset, yMinLimit, yMaxLimit);
    eulerAngle = current + glm::vec3(0.0f, xOffset, 0.0f);
    t.setEulerAngles({pitch, eulerAngle.y, 0.0f});
    CheckForLerpingPosition();
}

void CameraTouchMovementControl::CheckForLerpingPosition() {
    lw::Transform& t = transform();
    // Covers a share of the remaining distance each frame, so the move slows as it nears the
    // target: at speed 2 and a 0.02 s frame, 4 percent.
    if (t.localPosition() != targetPos)
        t.setLocalPosition(lw::lerp(t.localPosition(), targetPos, lw::Time::deltaTime() * f_PosLerpSpeed));
}
