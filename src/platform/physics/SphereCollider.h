#pragma once
// A sphere around `center`; under a non-uniform scale it takes the largest axis.
#include "platform/physics/Collider.h"

namespace lw {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(&radius, 1) {}

    float radius = 0.5f;

    static void declare(TypeBuilder<SphereCollider>& t);

    ColliderShape shapeAt(const glm::vec3& position, const glm::quat& rotation,
                          const glm::vec3& scale) const override;
    glm::vec3 dimensions() const override { return {radius, 0.0f, 0.0f}; }
};

} // namespace lw
