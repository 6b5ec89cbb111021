#pragma once
// Euler angles in the engine's convention: degrees, applied roll (z), then pitch
// (x), then yaw (y), so q = Ry * Rx * Rz. Reading gives each angle in [0, 360).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lw {

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

// Wraps an angle in degrees into [0, 360).
float wrapDegrees360(float degrees);

} // namespace lw
