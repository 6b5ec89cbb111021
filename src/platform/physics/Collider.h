#pragma once
// Base of the box and sphere colliders. A collider follows its object's world
// placement (position, rotation and lossy scale) and takes part in physics while
// its component is enabled and its object is active in the scene. It belongs to
// the nearest enabled Rigidbody on its object or an ancestor, if any.
#include "platform/core/ComponentType.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

#include <glm/glm.hpp>

namespace lw {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    // The physics world's, placed first so that the fields its per-step check
    // reads (the trigger flag, `center`, then each type's size fields right
    // after) sit together, mostly within one cache line.
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;
    const float* sizeFields_;
    int slot_ = -1; // index in the physics world while registered
    uint8_t sizeCount_;

public:
    bool isTrigger = false;
    glm::vec3 center{0.0f}; // in the object's own axes, before its scale

    // Shared fields of every collider type; each type's declare() calls this.
    template <class T>
    static void declare(TypeBuilder<T>& t) {
        LW_FIELD_OF(t, Collider, center).range(-100000, 100000);
        LW_FIELD_OF(t, Collider, isTrigger);
    }

    // The shape where the object's transform puts it now.
    ColliderShape worldShape() const;
    Bounds bounds() const { return worldShape().bounds; }
    // The body this collider belongs to right now (looked up, not cached).
    Rigidbody* attachedRigidbody() const;

    // The shape for a given world placement of the object (the physics world
    // composes placements itself to test cheaply whether anything moved).
    virtual ColliderShape shapeAt(const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) const = 0;
    // The type's own size fields (box size; sphere radius in x): with `center`
    // and the placement they decide the shape, so a change in them is a move.
    virtual glm::vec3 dimensions() const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    // Each type names its size fields (floats in a row, the ones dimensions()
    // reports), so that the physics world's per-step check of every collider
    // compares them in place rather than through a virtual call.
    Collider(const float* sizeFields, int sizeCount) : sizeFields_(sizeFields), sizeCount_(uint8_t(sizeCount)) {}

};

} // namespace lw
