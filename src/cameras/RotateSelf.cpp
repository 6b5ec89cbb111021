#include "cameras/RotateSelf.h"

LW_REGISTER_COMPONENT(RotateSelf);

void RotateSelf::onFrame() {
    lw::Transform& t = transform();
    t.rotateAround(t.position(), glm::vec3(0, 1, 0), speed * world().clock().deltaTime);
}
