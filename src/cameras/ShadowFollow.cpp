/*
 * Places the object afresh each frame from its target's current pose.
 */
#include "cameras/ShadowFollow.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(ShadowFollow);

void ShadowFollow::declare(lw::TypeBuilder<ShadowFollow>& t) {
    LW_FIELD(t, _target);
    LW_FIELD(t, x);
    LW_FIELD(t, y);
    LW_FIELD(t, z);
}

void ShadowFollow::onFrame() {
    lw::Object* followed = _target.get();
    if (!followed) return;
    const lw::Transform& from = followed->transform();
    lw::Transform& t = transform();
    // The offset is in world axes, so it does not swing round as the target turns.
    t.setPosition(from.position() + glm::vec3(x, y, z));
    t.setLocalEulerAngles({0.0f, from.localEulerAngles().y, 0.0f});
}
