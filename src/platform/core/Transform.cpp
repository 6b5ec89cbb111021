/*
 * Works out world placement by combining local position, rotation and scale with those of each
 * parent up to the root, and turns world-space writes back into local values. Local values are all
 * that is stored, so moving a parent moves its children without touching them. Writes end in
 * markChanged(), which spreads the dirty flag down the tree; a later read of the stamp clears it
 * upward through restamp().
 */
#include "platform/core/Transform.h"

#include "platform/core/Object.h"
#include "platform/math/Euler.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lw {

// The hierarchy is kept only in Object, so this follows the owner's current parent and gives null
// for a root.
Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

namespace {
// Incremented before each use, so the first stamp drawn is 1 and no two draws are equal.
uint64_t lastStamp = 0; // the engine runs on one thread
} // namespace

void Transform::markSubtreeDirty() {
    dirty_ = true;
    if (watcher_) watcher_->placementChanged(*this, watchTag_);
    // Children go through markChanged() so that a branch already dirty is skipped and its watchers
    // are not told twice.
    for (Object* child : owner_->children()) child->transform().markChanged();
}

uint64_t Transform::restamp() const {
    // The dirty transforms above this one form an unbroken chain up from it
    // (a clean one has only clean ancestors): stamp them all, so that a later
    // change to any of them marks this one dirty again.
    for (const Transform* t = this; t && t->dirty_; t = t->parent()) {
        // With this transform, its parent and its grandparent dirty and the counter at 4, they get
        // 5, 6 and 7. Siblings stay dirty until their own stamps are read.
        t->dirty_ = false;
        t->stamp_ = ++lastStamp;
    }
    return stamp_;
}

glm::vec3 Transform::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = quatFromEuler(degrees);
    markChanged();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return p->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    // Each parent multiplies on the left, giving root * ... * parent * local.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    // Scales multiply axis by axis, leaving out any rotation between the levels.
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::eulerAngles() const { return eulerFromQuat(rotation()); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then translation: local (1,0,0) with scale 2, no rotation and position
    // (5,0,0) gives (7,0,0). Each parent then does the same to the result.
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    for (const Transform* t = parent(); t; t = t->parent())
        p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
    return p;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 s = lossyScale();
    const glm::vec3 local = glm::inverse(rotation()) * (world - position());
    // An axis scaled to zero has no inverse, so it yields 0 instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::setPosition(const glm::vec3& p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const glm::quat& q) {
    const Transform* par = parent();
    // World rotation is parent * local, so the local one is inverse(parent) * q.
    setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

void Transform::translate(const glm::vec3& v, Space space) {
    const glm::vec3 offset = space == Space::Self ? rotation() * v : v;
    setPosition(position() + offset);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat delta = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotate(const glm::vec3& axis, float degrees, Space space) {
    // A zero axis cannot be normalized and would put NaN into the rotation.
    if (glm::length(axis) == 0.0f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) == 0.0f) return;
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: 90 degrees about y through the origin takes (0,0,1) to
    // (1,0,0).
    setPosition(point + delta * (position() - point));
    setRotation(delta * rotation());
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    // With up = y and f = z this gives x, the right vector; cross(f, r) below then gives y again.
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along the up hint: any right vector will do; keep the current one.
        r = right();
        // Takes out the part along f, leaving r perpendicular to it. If nothing is left, x serves,
        // which is perpendicular under the default up hint because f is then vertical.
        r -= f * glm::dot(r, f);
        if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // Columns are where the local axes end up: x -> r, y -> u, z -> f.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read right to left this is scale, rotation, translation, the same order as transformPoint().
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * m : m;
}

} // namespace lw
