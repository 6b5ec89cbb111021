#include "cameras/CameraRotation.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(CameraRotation);

void CameraRotation::declare(lw::TypeBuilder<CameraRotation>& t) {
    LW_FIELD(t, axis);
    LW_FIELD(t, min);
    LW_FIELD(t, max);
}

namespace {
glm::quat about(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }
} // namespace

void CameraRotation::onFirstFrame() {
    thisTransform = &transform();
    rotateAround = glm::vec3(0.0f);
    rotateAround[index()] = 1.0f;
    const float start = thisTransform->localEulerAngles()[index()];
    const glm::quat startRotation = about(rotateAround, start);
    minQuaternion = startRotation * about(rotateAround, min);
    maxQuaternion = startRotation * about(rotateAround, max);
    range = max - min;
}

void CameraRotation::onLateFrame() {
    if (!thisTransform) return;
    const int i = index();
    const glm::vec3 angles = thisTransform->localEulerAngles();
    const glm::quat now = about(rotateAround, angles[i]);
    const float toMin = lw::angleBetween(now, minQuaternion);
    const float toMax = lw::angleBetween(now, maxQuaternion);
    if (toMin <= range && toMax <= range) return;
    // Back onto the nearer end of the band. Only the x angle is kept besides
    // the constrained one: a pitch band levels yaw and roll, a yaw or roll
    // band keeps the pitch and levels the third angle.
    const glm::quat end = toMin > toMax ? maxQuaternion : minQuaternion;
    glm::vec3 clamped(angles.x, 0.0f, 0.0f);
    clamped[i] = lw::eulerFromQuat(end)[i];
    thisTransform->setLocalEulerAngles(clamped);
}
