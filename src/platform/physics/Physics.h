/*
 * Forwards static ray and overlap queries to the physics of the world current at the call, holding
 * no state of its own.
 */
#pragma once
// Game-facing queries on the running world's physics (World::current()).
#include "platform/physics/PhysicsWorld.h"

namespace lw {

class Physics {
public:
    static PhysicsWorld& world();

    // The direction need not be unit length: PhysicsWorld normalizes it, so (0, 0, 5) with
    // maxDistance 10 reaches 10 units, not 50. A zero direction or a negative maxDistance returns
    // false, and hit is written only on success.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = PhysicsWorld::infinity, uint32_t layerMask = PhysicsWorld::allLayers,
                        RaycastHit* hit = nullptr, const Object* ignoreCollidersOf = nullptr,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return world().raycast(origin, direction, maxDistance, layerMask, hit, ignoreCollidersOf, triggers);
    }
    // The reach is the length of to - from, so equal end points return false.
    static bool linecast(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask = PhysicsWorld::allLayers,
                         RaycastHit* hit = nullptr, const Object* ignoreCollidersOf = nullptr,
                         QueryTriggers triggers = QueryTriggers::Collide) {
        return world().linecast(from, to, layerMask, hit, ignoreCollidersOf, triggers);
    }
    // Results are ordered by collider serial, not by distance; a negative radius gives an empty
    // list.
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = PhysicsWorld::allLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide) {
        return world().overlapSphere(center, radius, layerMask, triggers);
    }
    // Half extents run from the center, so (1, 1, 1) spans 2 units a side. The default rotation is
    // the identity, w first.
    static std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                             uint32_t layerMask = PhysicsWorld::allLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide) {
        return world().overlapBox(center, halfExtents, rotation, layerMask, triggers);
    }
};

} // namespace lw
