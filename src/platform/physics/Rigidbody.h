#pragma once
// A rigid body. Kinematic bodies are moved by their transform (the player's
// moving root, traffic, police) and only give their colliders a body for
// trigger contacts. Dynamic bodies are moved by the physics step: gravity,
// forces, impulses, and contact with the ground plane y = 0, on which they
// bounce a little, slide with friction and come to rest. They may be added at
// run time (object->add<Rigidbody>()) and pushed at once.
//
// The body's centre of mass is its object's origin; its inertia is that of a
// solid box around its enabled solid colliders. Only the ground plane stops a
// dynamic body: other colliders are passed through (they still report trigger
// contacts). A disabled Rigidbody is no body at all.
#include "platform/core/ComponentType.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace lw {

class Collider;

enum class ForceMode {
    Force,          // mass x distance / s^2, applied over the next step
    Acceleration,   // distance / s^2 regardless of mass, over the next step
    Impulse,        // mass x distance / s, at once
    VelocityChange, // distance / s regardless of mass, at once
};

class Rigidbody : public Component {
public:
    bool isKinematic = false;
    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;        // linear damping per second
    float angularDrag = 0.05f;

    static void declare(TypeBuilder<Rigidbody>& t);

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& w);

    // Forces and impulses in world axes. Kinematic bodies ignore them.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addImpulse(const glm::vec3& impulse) { addForce(impulse, ForceMode::Impulse); }
    // Applied at a world point: off the centre of mass it also spins the body.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    glm::vec3 worldCenterOfMass() const;
    // A body at rest on the ground stops being simulated until pushed or moved.
    bool isSleeping() const { return sleeping_; }
    void wakeUp();

    // Says that the placement given to this body's transform since the last
    // physics step is a jump (a respawn, a restart), not a drive: the next step
    // meets its colliders where they now are, and does not sweep them along
    // the way from where they were (see PhysicsWorld::maxSweepSpeed).
    void markTeleported();

    // The enabled colliders that belong to this body (not those under a nested body).
    std::vector<Collider*> colliders(bool includeTriggers = true) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    // Contact geometry in the body's own frame, taken once per step.
    struct Shape {
        std::vector<glm::vec3> points;  // box corners
        std::vector<glm::vec4> spheres; // centre, radius
        glm::vec3 inverseInertia{1.0f}; // diagonal, body axes, for unit mass
    };
    Shape shape() const;
    float usableMass() const;
    glm::mat3 inverseInertiaWorld(const Shape& s, const glm::quat& rotation) const;
    void step(float dt, const glm::vec3& gravity);
    void resolveGround(const Shape& s, const glm::vec3& position, const glm::quat& rotation, float invMass,
                       const glm::mat3& invInertia);

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};
    glm::vec3 acceleration_{0.0f};
    glm::vec3 torque_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    bool sleeping_ = false;
    bool grounded_ = false;
    float restingTime_ = 0.0f;
    bool placedByStep_ = false;
    glm::vec3 lastPosition_{0.0f};
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool massWarned_ = false;
    uint64_t teleportedBeforeStep_ = 0; // the PhysicsWorld step count + 1 when marked; 0: never
};

} // namespace lw
