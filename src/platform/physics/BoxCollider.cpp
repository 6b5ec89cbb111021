/*
 * Turns an object's placement into an oriented box.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/FieldTraits.h"

namespace lw {

ColliderShape BoxCollider::shapeAt(const glm::vec3& position, const glm::quat& rotation,
                                   const glm::vec3& scale) const {
    // Scale applies before rotation, so the offset turns with the object; size 2 at scale -3 gives
    // half-size 3.
    return ColliderShape::box(position + rotation * (scale * center), rotation, glm::abs(scale * size) * 0.5f);
}

LW_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::declare(TypeBuilder<BoxCollider>& t) {
    Collider::declare(t);
    LW_FIELD(t, size).range(0, 100000);
}

} // namespace lw
