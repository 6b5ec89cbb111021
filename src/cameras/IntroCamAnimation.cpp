#include "cameras/IntroCamAnimation.h"

#include "driving/CarController.h"
#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(IntroCamAnimation);

void IntroCamAnimation::declare(lw::TypeBuilder<IntroCamAnimation>& t) {
    LW_FIELD(t, _val);
    LW_FIELD(t, side);
    LW_FIELD(t, endCam);
    LW_FIELD(t, fromUp);
    t.message("After", &IntroCamAnimation::After);
}

namespace {
// Where the active car is, if there is one.
bool carPosition(glm::vec3& out) {
    CarController* car = CarController::_carControl;
    if (!car) return false;
    out = car->transform().position();
    return true;
}
} // namespace

void IntroCamAnimation::onFirstFrame() {
    if (!endCam) return;
    // The car stops at the win; the end camera must stay put while the scene settles.
    object().setParent(nullptr, true);
    world().setTimeScale(endSlowMotion);
}

void IntroCamAnimation::onFrame() {
    lw::Transform& t = transform();
    glm::vec3 car;
    if (endCam) {
        if (carPosition(car)) t.lookAt(car);
        return;
    }
    const float dt = world().clock().deltaTime;
    glm::vec3 p = t.localPosition();
    if (side)
        p.x += dt * _val;
    else
        p.z += dt * _val;
    t.setLocalPosition(p);
    if (fromUp) {
        p.y += 2.0f * dt * _val;
        p.z += rushSpeed * dt;
        t.setLocalPosition(p);
        if (carPosition(car)) t.lookAt(car);
    }
}
