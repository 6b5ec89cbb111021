#pragma once
// Placement of an object under its parent. Left-handed: x right, y up, z forward.
// Local values are stored; world values are derived by walking up the parents.
//
// worldStamp() tells cheaply whether the world placement may have changed: it
// takes a new value after any change to the local values of this transform or
// an ancestor, or to the ancestry itself. A change marks the transform and its
// descendants dirty (stopping at those already dirty: below a dirty transform
// everything is dirty), and reading a dirty stamp draws a new one from a
// counter shared by all transforms, so equal stamps mean an unchanged placement
// and a caller can keep one stamp per transform without ever walking the
// parents while nothing moves.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lw {

class Object;

enum class Space { Self, World };

class Transform {
public:
    // Told, once per change, that a transform's world placement may have
    // changed: the first change after its stamp was last read (a change to
    // it, to an ancestor, or a new parent). So a service keeping copies of a
    // few thousand placements learns which moved without reading the others.
    class Watcher {
    public:
        virtual void placementChanged(Transform& t, uint32_t tag) = 0;

    protected:
        ~Watcher() = default;
    };

    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;

    // Local (relative to the parent).
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markChanged();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        markChanged();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markChanged();
    }
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Moves by v: in self space the offset is turned by the world rotation first.
    void translate(const glm::vec3& v, Space space = Space::Self);
    // Turns by Euler degrees about the own axes (Self) or the world axes (World).
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    // Turns the placement about a world point and axis (position and rotation).
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns +z toward the target; `up` is the world up hint.
    void lookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    glm::mat4 localToWorldMatrix() const;

    // Differs from every earlier value read for this transform once its world
    // placement may have changed since; O(1) while it has not.
    uint64_t worldStamp() const { return dirty_ ? restamp() : stamp_; }
    // Marks the world placement of this transform and its descendants changed.
    // Every setter does it; the world does it when the object changes parent.
    void markChanged() {
        if (!dirty_) markSubtreeDirty();
    }
    // One watcher per transform (null: none), with a tag of its own choosing
    // passed back on each call. A watcher hears of every change that follows
    // a read of worldStamp(): read it when you start watching and again each
    // time you take a change up, or later changes go unheard.
    void setWatcher(Watcher* watcher, uint32_t tag = 0) {
        watcher_ = watcher;
        watchTag_ = tag;
    }
    Watcher* watcher() const { return watcher_; }
    uint32_t watchTag() const { return watchTag_; }

private:
    void markSubtreeDirty();
    uint64_t restamp() const;

    Object* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable uint64_t stamp_ = 0;
    Watcher* watcher_ = nullptr;
    uint32_t watchTag_ = 0;
    mutable bool dirty_ = true; // a new transform has no stamp yet
};

} // namespace lw
