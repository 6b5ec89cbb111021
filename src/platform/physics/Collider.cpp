/*
 * Ties a collider's registration in the physics world to being enabled, and computes its shape
 * from the current transform.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace lw {

ColliderShape Collider::worldShape() const {
    const Transform& t = object().transform();
    return shapeAt(t.position(), t.rotation(), t.lossyScale());
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::findBody(object()); }

void Collider::onEnable() {
    physics_ = &world().service<PhysicsWorld>();
    physics_->addCollider(*this);
}

void Collider::onDisable() {
    // Null before onEnable and after a previous onDisable, so a repeated call does nothing.
    if (physics_) physics_->removeCollider(*this);
    physics_ = nullptr;
}

} // namespace lw
