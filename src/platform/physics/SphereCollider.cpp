/*
 * Builds the world-space sphere for a given placement and declares the radius beside the base
 * collider's fields.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>

namespace lw {

ColliderShape SphereCollider::shapeAt(const glm::vec3& position, const glm::quat& rotation,
                                      const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -2, 1) becomes 1: mirrored axes count by size.
    return ColliderShape::sphere(position + rotation * (scale * center), radius * std::max({s.x, s.y, s.z}));
}

LW_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::declare(TypeBuilder<SphereCollider>& t) {
    Collider::declare(t);
    LW_FIELD(t, radius).range(0, 10000);
}

} // namespace lw
