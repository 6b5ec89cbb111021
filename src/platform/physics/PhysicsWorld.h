#pragma once
// The physics service of a World (frame step 3). Each step it moves the dynamic
// bodies by the game frame time, brings every enabled collider's world shape up
// to date, finds the trigger contacts that began and delivers trigger-enter.
//
// A pair of colliders can trigger when at least one is a trigger, at least one
// belongs to a body, and they do not belong to the same body. When such a pair
// starts to overlap, trigger-enter goes to the components of both colliders'
// objects, and to each body's object when the body sits on an ancestor. It is
// sent once per overlap start; disabling either collider ends the overlap.
//
// Colliders of a kinematic body are swept: a step follows them along the
// straight path from where the last step saw them to where they are now, so a
// car that crosses a thin trigger within one long frame still meets it (once,
// and it is not left "inside" afterwards). Jumps are not swept: see
// maxSweepSpeed. Contacts of a step are delivered in the order they began
// along the motion, then in creation order.
//
// Contacts are found incrementally: only colliders whose placement, size,
// trigger flag or body changed since the last step are tested again, and the
// broadphase grid is only touched for them. Moves are reported by the
// transforms themselves, so a still track costs one cheap check of each
// collider's own fields per step.
//
// Queries (ray, line, overlap) see collider placements as of the last physics
// step, plus colliders enabled since then at their current placement.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/WorldService.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/RaycastHit.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <vector>

namespace lw {

class Collider;
class Object;
class Rigidbody;
class World;

class PhysicsWorld : public WorldService, private Transform::Watcher {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t allLayers = 0xFFFFFFFFu;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // A collider of a kinematic body is swept along its motion of the step
    // only when the motion is no faster than this (units per second of game
    // time), so a placement set far away is a jump: it meets what is there,
    // not everything on the way. Never swept either: a collider's first step
    // (enabled, created, scene start), a step in which its ancestry or body
    // changed (re-parent), one after Rigidbody::markTeleported(), and any
    // move while the game frame time is 0.
    float maxSweepSpeed = 1000.0f;

    void beforeComponents(World& world) override;

    // The nearest hit along the ray among enabled colliders whose object's layer
    // is in layerMask (bit 1 << layer). A zero or non-finite direction hits
    // nothing. With ignoreCollidersOf, colliders on that object and its
    // descendants are skipped (the caster's own).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = infinity,
                 uint32_t layerMask = allLayers, RaycastHit* hit = nullptr, const Object* ignoreCollidersOf = nullptr,
                 QueryTriggers triggers = QueryTriggers::Collide);
    // A ray from `from` that ends at `to`.
    bool linecast(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask = allLayers, RaycastHit* hit = nullptr,
                  const Object* ignoreCollidersOf = nullptr, QueryTriggers triggers = QueryTriggers::Collide);
    // Enabled colliders touching the sphere or box, in creation order.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = allLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                                      uint32_t layerMask = allLayers, QueryTriggers triggers = QueryTriggers::Collide);

    size_t colliderCount() const { return colliderCount_; }
    size_t bodyCount() const { return bodies_.size(); }

    // The nearest enabled Rigidbody on the object or an ancestor.
    static Rigidbody* findBody(const Object& object);
    // An enabled Rigidbody on the object itself.
    static Rigidbody* ownBody(const Object& object);

private:
    friend class Collider;
    friend class Rigidbody;

    // What a step learns about a collider whose shape it rebuilt.
    struct Motion {
        Bounds from;            // the bounds it had
        glm::vec3 delta{0.0f};  // how far its centre went
        bool reparented = false;
    };

    struct Entry {
        Collider* collider = nullptr; // null: free slot
        uint64_t serial = 0;          // the collider component's; orders pairs and deliveries
        uint64_t chain = 0; // the object's ancestry: a re-parent may change the body
        bool trigger = false;
        bool fresh = true;      // enabled since the last step
        bool bodyStale = true;  // body must be looked up again
        bool swept = false;     // this step: moved along a path the contact test follows
        Rigidbody* body = nullptr;
        const Transform* transform = nullptr;
        uint64_t stamp = 0; // the transform's world stamp when the shape was last checked
        uint32_t nextOnTransform = noSlot; // another collider on the same object
        Bounds reach;           // while swept: its bounds at the start and the end of the step, together
        glm::vec3 motion{0.0f}; // while swept: how far it went
        ColliderShape shape;
        std::vector<uint32_t> partners; // slots it is in trigger contact with
    };
    // What the per-step check of a collider reads, one record per slot in a
    // list of its own. Moves need no check: the transforms say when they
    // change (Transform::Watcher), and the step takes up just those. What
    // the check compares are the collider's own plain fields, `center`, the
    // trigger flag and the size fields, which game code may set at any time:
    // a walk along this list and one read of the collider each.
    struct Watch {
        const Collider* collider = nullptr; // null: free slot
        const float* sizeFields = nullptr; // the collider's own, read in place
        glm::vec3 center{0.0f};
        float size[3] = {0.0f, 0.0f, 0.0f};
        uint8_t sizeCount = 0;
        bool trigger = false;
        bool look = true; // on the list the next step takes up (fresh, moved, body stale)
    };
    static constexpr uint32_t noSlot = 0xFFFFFFFFu;
    // The composed placement a shape was built from, kept so that a re-set to
    // the same values is no move.
    struct Placement {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // A pair of colliders, ordered by creation. As a contact found by a step
    // it also says when it began, `entry` (the fraction of the step; 1 for
    // colliders not swept), and whether it `stays`: still overlapping at the
    // step's end, a contact from now on, where a pair swept through and out
    // is only delivered. Order and equality are the pair's alone.
    struct PairKey {
        uint64_t lowSerial, highSerial;
        uint32_t low, high; // slots
        float entry = 1.0f;
        bool stays = true;
        friend bool operator<(const PairKey& a, const PairKey& b) {
            return a.lowSerial != b.lowSerial ? a.lowSerial < b.lowSerial : a.highSerial < b.highSerial;
        }
        friend bool operator==(const PairKey& a, const PairKey& b) {
            return a.lowSerial == b.lowSerial && a.highSerial == b.highSerial;
        }
    };

    // A contact to deliver, looked up again by handle before each call.
    struct Delivery {
        Handle a, b;         // the colliders, lower creation serial first
        Handle bodyA, bodyB; // the bodies' objects when they sit on an ancestor
    };

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void markBodiesStale(const Object& root);

    // Re-reads the placement; true when the shape had to be rebuilt. With
    // `motion`, a rebuilt shape that had a placement before tells how it moved.
    bool refresh(uint32_t slot, Motion* motion = nullptr);
    bool unchanged(const Entry& e, const Watch& w) const;
    size_t findResized(uint32_t* out) const;
    void collectLooks();
    void lookAt(uint32_t slot);
    void placementChanged(Transform& t, uint32_t slot) override;
    void watchTransform(uint32_t slot);
    void unwatchTransform(uint32_t slot);
    void placeFreshColliders();
    PairKey key(uint32_t a, uint32_t b) const;
    bool canTrigger(const Entry& a, const Entry& b) const;
    bool wasContact(uint32_t a, uint32_t b) const;
    void updateContacts();
    void addSweptContact(uint32_t a, const glm::vec3& motionA, uint32_t b, const glm::vec3& motionB);
    void sweepMoversTogether();
    void deliver();

    World& world_;
    BroadPhase grid_;
    std::vector<Entry> entries_;
    std::vector<Watch> watch_;          // by slot, apart from the entries: the per-step check reads only these
    std::vector<Placement> placements_; // by slot
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> freshSlots_; // enabled since the last step
    size_t colliderCount_ = 0;
    std::vector<Rigidbody*> bodies_;   // in enable order
    // Scratch kept between steps to avoid allocations.
    std::vector<uint32_t> pending_; // slots marked to look at (look set), in any order, since the last step
    std::vector<uint32_t> looks_;   // this step's: the pending ones and those the check picked out, in slot order
    std::vector<uint32_t> order_; // sort keys of the swept colliders
    std::vector<uint32_t> changed_;
    std::vector<uint32_t> sweeps_; // slots swept this step
    std::vector<PairKey> begun_, toDeliver_;
    std::vector<Delivery> deliveries_;
    uint64_t steps_ = 0; // steps done: Rigidbody::markTeleported marks the next one
};

} // namespace lw
