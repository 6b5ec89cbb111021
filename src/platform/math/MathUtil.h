#pragma once
// Scalar, vector and rotation helpers the driving, camera and UI code share.
// Angles are in degrees, like the Euler angles of transforms.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace lw {

inline constexpr float infinity = std::numeric_limits<float>::infinity();

// ---- clamping ----------------------------------------------------------------
float clamp(float value, float min, float max);
int clamp(int value, int min, int max);
float clamp01(float value);

// ---- interpolation -------------------------------------------------------------
// t is clamped to [0, 1]: a per-frame factor such as dt x speed never overshoots
// on a long frame.
float lerp(float a, float b, float t);
glm::vec2 lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 lerp(const glm::vec4& a, const glm::vec4& b, float t);
// Normalised linear blend of rotations (cheap; fine for small steps).
glm::quat lerp(const glm::quat& a, const glm::quat& b, float t);

float lerpUnclamped(float a, float b, float t);
glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

// ---- stepping --------------------------------------------------------------------
// Moves by at most maxDelta toward the target and lands exactly on it.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);

// Critically damped smoothing toward `target`: the velocity is the caller's
// state kept between frames, smoothTime is roughly the time to get there.
// Never passes the target; deltaTime 0 leaves the value where it is.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = infinity);
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed = infinity);
// The same for angles, along the shorter arc. The result is not wrapped (350
// toward 10 passes 360 on its way to 370), which Euler setters accept.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = infinity);

// ---- angles and periodic values ------------------------------------------------------
// The shortest signed turn from a to b, in (-180, 180].
float deltaAngle(float a, float b);
// Angle between two rotations in degrees, in [0, 180].
float angleBetween(const glm::quat& a, const glm::quat& b);
// t wrapped into [0, length); 0 when length is not positive.
float repeat(float t, float length);
// Rises from 0 to length as t goes from 0 to length, falls back to 0 by 2 x
// length, and repeats; 0 when length is not positive.
float pingPong(float t, float length);

// ---- comparisons -------------------------------------------------------------------
// Equal within float rounding, relative to the magnitude of the values.
bool approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones (a direction, never 0).
float sign(float value);

} // namespace lw
