/*
 * Scales the turn by frame time: at speed 90, a 0.02-second frame turns the object 1.8 degrees.
 */
#include "cameras/RotateSelf.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(RotateSelf);

void RotateSelf::declare(lw::TypeBuilder<RotateSelf>& t) {
    LW_FIELD(t, speed).range(-3600, 3600);
}

void RotateSelf::onFrame() {
    lw::Transform& t = transform();
    t.rotateAround(t.position(), glm::vec3(0, 1, 0), speed * world().clock().deltaTime);
}
