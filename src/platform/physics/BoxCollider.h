#pragma once
// An oriented box: `size` along the object's own axes, scaled by its lossy
// scale and turned with its world rotation (so a pitched and rolled car keeps
// a tight box).
#include "platform/physics/Collider.h"

namespace lw {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(&size.x, 3) {}

    glm::vec3 size{1.0f};

    static void declare(TypeBuilder<BoxCollider>& t);

    ColliderShape shapeAt(const glm::vec3& position, const glm::quat& rotation,
                          const glm::vec3& scale) const override;
    glm::vec3 dimensions() const override { return size; }
};

} // namespace lw
