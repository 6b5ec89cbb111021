#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace lw {

float clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
glm::vec2 lerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * clamp01(t); }
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
glm::vec4 lerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * clamp01(t); }

glm::quat lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation: blend toward the nearer sign.
    const glm::quat end = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = clamp01(t);
    glm::quat end = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0) {
        end = -b;
        cosTheta = -cosTheta;
    }
    // Nearly the same rotation: the sine below would vanish, and a straight
    // blend is exact enough.
    if (cosTheta > 0.9995f) return glm::normalize(a * (1.0f - t) + end * t);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + end * (std::sin(t * theta) / s));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

namespace {
// A cheap stand-in for exp(-x) that stays accurate for the step sizes frames
// produce and never goes negative.
float decay(float x) { return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x); }
} // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // A critically damped spring with angular frequency omega: the offset c and
    // velocity v evolve as (c + (v + omega c) t) e^(-omega t).
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega * deltaTime);
    const float maxChange = maxSpeed * smoothTime;
    const float change = clamp(current - target, -maxChange, maxChange);
    const float goal = current - change; // the target, pulled closer by the speed limit
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = goal + (change + temp) * e;
    // The approximation can step past the target on a long frame: stop on it.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float e = decay(omega * deltaTime);
    glm::vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    if (len > maxChange) change *= maxChange / len;
    const glm::vec3 goal = current - change;
    const glm::vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    glm::vec3 out = goal + (change + temp) * e;
    // Past the target means the step went beyond the plane through the target
    // facing the way we came.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = glm::vec3(0.0f);
    }
    return out;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : std::max(r, 0.0f);
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return length - std::abs(repeat(t, 2.0f * length) - length);
}

float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float angleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

bool approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) <= std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::epsilon());
}

float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

} // namespace lw
