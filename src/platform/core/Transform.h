#pragma once
// Placement of an object under its parent. Left-handed: x right, y up, z forward.
// Local values are stored; world values are derived by walking up the parents.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lw {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}

    Object& object() const { return *owner_; }
    Transform* parent() const;

    // Local (relative to the parent).
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(const glm::vec3& p) { localPosition_ = p; }
    void setLocalRotation(const glm::quat& q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(const glm::vec3& s) { localScale_ = s; }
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

private:
    Object* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

} // namespace lw
