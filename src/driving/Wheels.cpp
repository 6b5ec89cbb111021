/*
 * Applies a cached turn to the wheel each frame and rebuilds it when speed changes.
 */
#include "driving/Wheels.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Wheels);

void Wheels::declare(lw::TypeBuilder<Wheels>& t) {
    LW_FIELD(t, speed).range(-3600, 3600);
}

void Wheels::onFrame() {
    // Both speeds start at 0 with an identity turn, so a wheel left at 0 never computes one.
    if (speed != turnSpeed_) {
        turn_ = glm::angleAxis(glm::radians(speed), glm::vec3(1, 0, 0));
        turnSpeed_ = speed;
    }
    lw::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * turn_);
}
