#include "platform/math/Euler.h"

#include <cmath>

namespace lw {

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float wrapDegrees360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod can hand back exactly 360 after the addition for tiny negatives.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // m[c][r]: GLM matrices are column-major. For M = Ry Rx Rz:
    //   m12 = -sin x, m02 = cos x sin y, m22 = cos x cos y,
    //   m10 = cos x sin z, m11 = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float m12 = m[2][1];
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0, z = 0;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share an axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees360(glm::degrees(x)), wrapDegrees360(glm::degrees(y)), wrapDegrees360(glm::degrees(z))};
}

} // namespace lw
