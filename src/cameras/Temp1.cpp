/*
 * Changes only z, so an object inside the x band keeps advancing until something else shifts its
 * x.
 */
#include "cameras/Temp1.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Temp1);

void Temp1::declare(lw::TypeBuilder<Temp1>&) {}

void Temp1::onFrame() {
    lw::Transform& t = transform();
    glm::vec3 p = t.position();
    if (p.x > -1.0f && p.x < 1.0f) {
        p.z += 1.0f;
        t.setPosition(p);
    }
}
