/*
 * Simulates bodies that are not kinematic as rigid shapes falling onto a flat ground at y = 0.
 * Pushes collect in force and torque accumulators or change the velocities at once, and step()
 * spends the collected ones. It cuts the frame time into substeps, and in each it integrates the
 * velocities, lets resolveGround() correct them at the touching points, then moves the pose. The
 * result goes to the transform and is remembered, so a later step can tell when something else
 * moved the body. A body that rests on the ground long enough falls asleep and is skipped until it
 * is pushed, moved or woken.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw {

namespace {
constexpr float kMaxSubstep = 1.0f / 120.0f; // keeps bounces stable at the 1/3 s frame-time cap
constexpr int kContactIterations = 8;
constexpr float kContactSlop = 0.01f;   // points this close above the ground are touching it
constexpr float kRestitution = 0.3f;
constexpr float kBounceSpeed = 1.0f;    // slower impacts do not bounce, so bodies settle
constexpr float kFriction = 0.6f;
constexpr float kSleepSpeed = 0.1f;     // units (or radians) per second
constexpr float kSleepTime = 0.5f;
constexpr float kMovedTolerance = 1e-5f;

// One NaN or infinite component rejects the whole vector.
glm::vec3 finiteOr(const glm::vec3& v, const glm::vec3& fallback) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : fallback;
}
} // namespace

void Rigidbody::onEnable() {
    world().service<PhysicsWorld>().addBody(*this);
    // Until a step has written a pose there is nothing valid to compare with, so a placement set
    // before then does not count as a move.
    placedByStep_ = false;
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* p = world().findService<PhysicsWorld>()) p->removeBody(*this);
}

// Zero, negative, NaN and infinite masses all become 1, so callers can divide by the result. The
// flag is set before logging, which keeps later calls silent.
float Rigidbody::usableMass() const {
    if (mass > 0 && std::isfinite(mass)) return mass;
    if (!massWarned_) {
        massWarned_ = true;
        Log::error("physics", "Rigidbody on " + object().path() + ": mass must be above 0; using 1");
    }
    return 1.0f;
}

glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().position(); }

// steps_ counts finished steps, so the mark names the coming one: after 41 steps it stores 42.
void Rigidbody::markTeleported() { teleportedBeforeStep_ = world().service<PhysicsWorld>().steps_ + 1; }

void Rigidbody::wakeUp() {
    sleeping_ = false;
    restingTime_ = 0.0f;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    // A non-finite value keeps the old velocity, though the body still wakes.
    velocity_ = finiteOr(v, velocity_);
    wakeUp();
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = finiteOr(w, angularVelocity_);
    wakeUp();
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (isKinematic) return;
    const glm::vec3 force = finiteOr(f, glm::vec3(0.0f));
    // Force and Acceleration wait for the next step and act over its whole time; the other two
    // change the velocity now. An impulse of 4 on a mass of 2 adds 2 units per second.
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / usableMass(); break;
    case ForceMode::VelocityChange: velocity_ += force; break;
    }
    // An impulse leaves no trace in the accumulators step() checks, so a sleeping body has to be
    // woken here.
    wakeUp();
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (isKinematic) return;
    const glm::vec3 torque = finiteOr(t, glm::vec3(0.0f));
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: {
        const Shape s = shape();
        angularVelocity_ += inverseInertiaWorld(s, transform().rotation()) * torque;
        break;
    }
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
    }
    wakeUp();
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (isKinematic) return;
    addForce(force, mode);
    // Acceleration-like modes ignore mass for the push; their spin still needs a lever.
    const glm::vec3 lever = finiteOr(worldPoint, worldCenterOfMass()) - worldCenterOfMass();
    addTorque(glm::cross(lever, finiteOr(force, glm::vec3(0.0f))), mode);
}

std::vector<Collider*> Rigidbody::colliders(bool includeTriggers) const {
    std::vector<Collider*> out;
    std::vector<const Object*> stack{&object()};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        // The starting object is exempt because it carries this body itself.
        if (o != &object() && PhysicsWorld::ownBody(*o)) continue; // a nested body owns that subtree
        for (const auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()))
                if (col->isActiveAndEnabled() && (includeTriggers || !col->isTrigger)) out.push_back(col);
        // Pushed in reverse, so the stack yields the first child first and the result is in
        // hierarchy order.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// Collects the solid colliders as points and spheres relative to the body's position, with its
// rotation undone. Sizes stay in world units, so step() can place them at each new pose with pos +
// rot * p and need not read the colliders again.
Rigidbody::Shape Rigidbody::shape() const {
    Shape s;
    const Transform& t = transform();
    const glm::vec3 pos = t.position();
    const glm::quat toLocal = glm::inverse(t.rotation());
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    auto extend = [&](const glm::vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (Collider* c : colliders(false)) {
        const ColliderShape w = c->worldShape();
        const glm::vec3 localCenter = toLocal * (w.center - pos);
        if (w.kind == ColliderShape::Kind::Sphere) {
            s.spheres.push_back({localCenter, w.radius});
            extend(localCenter - glm::vec3(w.radius));
            extend(localCenter + glm::vec3(w.radius));
            continue;
        }
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the corner: 5 gives (+, -, +).
            const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            const glm::vec3 corner = w.center + w.axes * (sign * w.halfSize);
            const glm::vec3 local = toLocal * (corner - pos);
            s.points.push_back(local);
            extend(local);
        }
    }
    // Solid box inertia per unit mass; a body without colliders spins like a ball of radius 0.5.
    const glm::vec3 d = s.points.empty() && s.spheres.empty() ? glm::vec3(0.8f) : glm::max(hi - lo, glm::vec3(0.01f));
    // A unit cube gets 2 / 12 = 0.167 per axis. The 0.8 box used without colliders gets 1.28 / 12
    // = 0.107, close to the ball's 0.4 * 0.25 = 0.1. The 0.01 floor on each side keeps the
    // inversion below finite for flat shapes.
    const glm::vec3 inertia = glm::vec3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y) / 12.0f;
    s.inverseInertia = 1.0f / inertia;
    return s;
}

glm::mat3 Rigidbody::inverseInertiaWorld(const Shape& s, const glm::quat& rotation) const {
    const glm::mat3 r = glm::mat3_cast(rotation);
    glm::mat3 diag(0.0f);
    diag[0][0] = s.inverseInertia.x;
    diag[1][1] = s.inverseInertia.y;
    diag[2][2] = s.inverseInertia.z;
    // The shape's inertia is per unit mass, so the mass enters here. Rotating the diagonal makes
    // it usable with world-space torques, and it has to be redone whenever the rotation changes.
    return r * diag * glm::transpose(r) * (1.0f / usableMass());
}

// Changes velocities only; step() moves the body afterwards. Contacts are gathered once, then
// solved over several passes because an impulse at one point alters the velocity at the others.
void Rigidbody::resolveGround(const Shape& s, const glm::vec3& pos, const glm::quat& rot, float invMass,
                              const glm::mat3& invI) {
    struct Contact {
        glm::vec3 r;
        float target;
        float kn, kx, kz;
        float jn = 0, jx = 0, jz = 0;
    };
    Contact contacts[64];
    int count = 0;
    auto effectiveMass = [&](const glm::vec3& r, const glm::vec3& n) {
        // The speed gained at r along n per unit of impulse, so dividing a wanted speed change by
        // it gives the impulse.
        return invMass + glm::dot(n, glm::cross(invI * glm::cross(r, n), r));
    };
    auto add = [&](const glm::vec3& worldPoint) {
        if (worldPoint.y > kContactSlop || count == 64) return;
        Contact c;
        c.r = worldPoint - pos;
        const float vy = (velocity_ + glm::cross(angularVelocity_, c.r)).y;
        // Taken from the impact speed before any impulse is applied: falling at 4 gives a rebound
        // of 1.2, falling at 0.5 gives none.
        c.target = vy < -kBounceSpeed ? -kRestitution * vy : 0.0f;
        c.kn = effectiveMass(c.r, {0, 1, 0});
        c.kx = effectiveMass(c.r, {1, 0, 0});
        c.kz = effectiveMass(c.r, {0, 0, 1});
        contacts[count++] = c;
    };
    for (const glm::vec3& p : s.points) add(pos + rot * p);
    // A sphere's lowest point is straight below its centre, however the body is turned.
    for (const glm::vec4& sp : s.spheres) add(pos + rot * glm::vec3(sp) - glm::vec3(0, sp.w, 0));
    if (s.points.empty() && s.spheres.empty()) add(pos);
    grounded_ = count > 0;

    auto apply = [&](const glm::vec3& r, const glm::vec3& impulse) {
        velocity_ += impulse * invMass;
        angularVelocity_ += invI * glm::cross(r, impulse);
    };
    // Sequential impulses with accumulated clamping: resting contacts converge
    // instead of jittering, and friction never exceeds its cone.
    for (int it = 0; it < kContactIterations; ++it)
        for (int i = 0; i < count; ++i) {
            Contact& c = contacts[i];
            glm::vec3 vp = velocity_ + glm::cross(angularVelocity_, c.r);
            // The running total is clamped, not the correction, so a later pass may take back an
            // earlier push. With 5 applied, a correction of -2 leaves 3, while -7 stops at 0 and
            // applies -5.
            float j = std::max(c.jn + (c.target - vp.y) / c.kn, 0.0f);
            apply(c.r, {0, j - c.jn, 0});
            c.jn = j;
            // A normal impulse of 10 allows up to 6 along x and along z; without one there is no
            // friction.
            const float limit = kFriction * c.jn;
            vp = velocity_ + glm::cross(angularVelocity_, c.r);
            j = std::clamp(c.jx - vp.x / c.kx, -limit, limit);
            apply(c.r, {j - c.jx, 0, 0});
            c.jx = j;
            vp = velocity_ + glm::cross(angularVelocity_, c.r);
            j = std::clamp(c.jz - vp.z / c.kz, -limit, limit);
            apply(c.r, {0, 0, j - c.jz});
            c.jz = j;
        }
}

void Rigidbody::step(float dt, const glm::vec3& gravity) {
    // Written as a negation so that a NaN dt is rejected too.
    if (isKinematic || !(dt > 0)) return;
    Transform& tr = transform();
    glm::vec3 pos = tr.position();
    glm::quat rot = tr.rotation();
    const bool pushed = force_ != glm::vec3(0.0f) || acceleration_ != glm::vec3(0.0f) ||
                        torque_ != glm::vec3(0.0f) || angularAcceleration_ != glm::vec3(0.0f);
    // The absolute dot product is needed because q and -q are the same rotation. The tolerance
    // lets through turns of up to about half a degree.
    const bool moved = placedByStep_ && (glm::any(glm::greaterThan(glm::abs(pos - lastPosition_), glm::vec3(kMovedTolerance))) ||
                                         std::abs(glm::dot(rot, lastRotation_)) < 1.0f - kMovedTolerance);
    if (sleeping_) {
        if (!pushed && !moved) return;
        wakeUp();
    }

    const float invMass = 1.0f / usableMass();
    const Shape s = shape();
    // A dt of 0.02 gives ceil(2.4) = 3 substeps of about 0.0067 s.
    const int substeps = std::max(1, int(std::ceil(dt / kMaxSubstep)));
    const float h = dt / float(substeps);
    auto lowestPoint = [&](const glm::vec3& p, const glm::quat& q) {
        float lowest = std::numeric_limits<float>::max();
        for (const glm::vec3& c : s.points) lowest = std::min(lowest, (p + q * c).y);
        for (const glm::vec4& sp : s.spheres) lowest = std::min(lowest, (p + q * glm::vec3(sp)).y - sp.w);
        if (s.points.empty() && s.spheres.empty()) lowest = p.y;
        return lowest;
    };

    for (int i = 0; i < substeps; ++i) {
        const glm::mat3 invI = inverseInertiaWorld(s, rot);
        velocity_ += ((useGravity ? gravity : glm::vec3(0.0f)) + force_ * invMass + acceleration_) * h;
        angularVelocity_ += (invI * torque_ + angularAcceleration_) * h;
        // Dividing keeps the factor between 0 and 1 for large drag, where subtracting drag * h
        // could reverse the motion.
        velocity_ *= 1.0f / (1.0f + std::max(drag, 0.0f) * h);
        angularVelocity_ *= 1.0f / (1.0f + std::max(angularDrag, 0.0f) * h);
        // Runs after gravity is added and before the position moves, so a resting body's gain from
        // gravity is cancelled before it can sink.
        resolveGround(s, pos, rot, invMass, invI);

        pos += velocity_ * h;
        const glm::quat spin(0.0f, angularVelocity_.x, angularVelocity_.y, angularVelocity_.z);
        // First-order integration of the spin; the sum is no longer unit length, hence the
        // normalize.
        rot = glm::normalize(rot + (spin * rot) * (0.5f * h));
        // Whatever the speed, the body ends the substep above the ground: no tunnelling.
        const float lowest = lowestPoint(pos, rot);
        if (lowest < 0.0f) pos.y -= lowest;
    }
    // Cleared after the last substep, so a lasting force must be added again before each step.
    force_ = acceleration_ = torque_ = angularAcceleration_ = glm::vec3(0.0f);

    const bool slow = glm::dot(velocity_, velocity_) < kSleepSpeed * kSleepSpeed &&
                      glm::dot(angularVelocity_, angularVelocity_) < kSleepSpeed * kSleepSpeed;
    // One fast or airborne step restarts the count, so the rest must be unbroken.
    restingTime_ = grounded_ && slow ? restingTime_ + dt : 0.0f;
    if (restingTime_ >= kSleepTime) {
        sleeping_ = true;
        velocity_ = angularVelocity_ = glm::vec3(0.0f);
    }
    tr.setPosition(pos);
    tr.setRotation(rot);
    // Read back instead of copied from pos and rot, so rounding inside the transform is not taken
    // for an outside move.
    lastPosition_ = tr.position();
    lastRotation_ = tr.rotation();
    placedByStep_ = true;
}

LW_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::declare(TypeBuilder<Rigidbody>& t) {
    LW_FIELD(t, isKinematic);
    LW_FIELD(t, mass).range(0, 1000000);
    LW_FIELD(t, useGravity);
    LW_FIELD(t, drag).range(0, 1000);
    LW_FIELD(t, angularDrag).range(0, 1000);
}

} // namespace lw
