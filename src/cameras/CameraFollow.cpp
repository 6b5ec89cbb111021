#include "cameras/CameraFollow.h"

#include "platform/core/FieldTraits.h"

#include <string>

LW_REGISTER_COMPONENT(CameraFollow);

void CameraFollow::declare(lw::TypeBuilder<CameraFollow>& t) {
    LW_FIELD(t, _cameraEffect);
    LW_FIELD(t, target);
    LW_FIELD(t, smooth).range(0, 60);
    LW_FIELD(t, distance).range(0, 1000);
    LW_FIELD(t, yOffset);
    LW_FIELD(t, lookatX);
    LW_FIELD(t, lookatY);
    LW_FIELD(t, lookatZ);
    LW_FIELD(t, goFar);
    LW_FIELD(t, firstTime);
    t.message("SetYoffsetValue", &CameraFollow::SetYoffsetValue);
    t.message("After", &CameraFollow::After);
    t.message("CloseIn", &CameraFollow::CloseIn);
    t.message("BackOff", &CameraFollow::BackOff);
    t.message("SetGoFar", &CameraFollow::SetGoFar);
    t.message("ClearGoFar", &CameraFollow::ClearGoFar);
}

void CameraFollow::onFirstFrame() {
    goFar = true;
    firstTime = true;
    // The height grows and shrinks by a share of itself: from 0 or below it never reaches the band.
    if (_cameraEffect == CameraFollowEffects::Effect1 && !(yOffset > 0.0f))
        lw::Log::warning("camera", "\"" + object().path() + "\": CameraFollow.yOffset is " + lw::JsonText::plain(yOffset) +
                                       "; it must be above 0 for the height to move between 8 and 15");
    if (!target) lw::Log::error("camera", "\"" + object().path() + "\": CameraFollow.target is not set");
}

void CameraFollow::onLateFrame() {
    lw::Object* followed = target.get();
    if (!followed) return; // nothing to film: the camera stays where it is
    lw::Transform& cam = transform();
    const lw::Transform& car = followed->transform();
    const glm::vec3 carAt = car.position();

    if (_cameraEffect == CameraFollowEffects::Effect2) {
        cam.lookAt(carAt);
        return;
    }

    const float dt = world().clock().deltaTime;
    if (cam.position().z > carAt.z) {
        // Still ahead of the car: creep along its heading and watch it come.
        if (glm::distance(cam.position(), carAt) < approachRange) {
            // The car's heading taken as if it were in the camera's own axes,
            // then moved along in those axes again: for a camera turned 0 or
            // 180 degrees about the vertical this is the car's heading itself.
            const glm::vec3 step = cam.transformDirection(car.forward()) * (dt * approachSpeed);
            cam.translate(step, lw::Space::Self);
        }
        cam.lookAt(carAt);
        return;
    }

    SetYoffsetValue();
    if (firstTime) {
        invoke("After", leaveLowAfter);
        firstTime = false;
    }
    const float heading = lw::smoothDampAngle(cam.eulerAngles().y, car.eulerAngles().y, yVelocity, smooth, dt);
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    cam.setPosition(carAt + turn * glm::vec3(0.0f, yOffset, -distance));
    cam.lookAt(carAt + glm::vec3(lookatX, lookatY, lookatZ));
}

void CameraFollow::SetYoffsetValue() {
    const float dt = world().clock().deltaTime;
    if (goFar) {
        if (yOffset > lowHeight)
            yOffset -= riseRate * yOffset * dt;
        else
            yOffset = lowHeight;
    } else {
        if (yOffset < highHeight)
            yOffset += riseRate * yOffset * dt;
        else
            yOffset = highHeight;
    }
}

void CameraFollow::After() { goFar = false; }

void CameraFollow::CloseIn() {
    if (distance > chaseDistance)
        distance -= closeInRate * world().clock().deltaTime;
    else
        distance = chaseDistance;
}

void CameraFollow::BackOff() {
    if (distance <= chaseDistance) distance += backOffRate * world().clock().deltaTime;
}

void CameraFollow::SetGoFar() { goFar = true; }

void CameraFollow::ClearGoFar() { goFar = false; }
