/*
 * Rebuilds the position each frame from the target's place and a smoothed heading, which starts
 * from the object's own current yaw.
 */
#include "cameras/Temp.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Temp);

void Temp::declare(lw::TypeBuilder<Temp>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, smooth);
    LW_FIELD(t, distance);
}

void Temp::onFrame() {
    lw::Object* followed = target.get();
    if (!followed) return;
    const lw::Transform& to = followed->transform();
    lw::Transform& t = transform();
    const float dt = world().clock().deltaTime;
    const float heading = lw::smoothDampAngle(t.eulerAngles().y, to.eulerAngles().y, yVelocity, smooth, dt);
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0));
    // At heading 90 and distance 5 the offset (0, 0, -5) turns into (-5, 0, 0).
    t.setPosition(to.position() + turn * glm::vec3(0.0f, 0.0f, -distance));
    t.lookAt(to.position());
}
