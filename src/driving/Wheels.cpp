#include "driving/Wheels.h"

LW_REGISTER_COMPONENT(Wheels);

void Wheels::onFrame() {
    if (speed != turnSpeed_) {
        turn_ = glm::angleAxis(glm::radians(speed), glm::vec3(1, 0, 0));
        turnSpeed_ = speed;
    }
    lw::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * turn_);
}
