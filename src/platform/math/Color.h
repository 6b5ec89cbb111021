/*
 * A plain value type whose arithmetic and blend work on all four channels alike, alpha included,
 * and never clamp.
 */
#pragma once
// RGBA colour with float channels in [0, 1] (values outside are kept: tints may
// brighten).
#include <glm/glm.hpp>

namespace lw {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 vec() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    friend bool operator==(const Color&, const Color&) = default;
    // Tinting: white leaves the other colour unchanged, clear() zeroes it.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Fades as well as darkens: white() * 0.5f has alpha 0.5.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

// Unlike the lerp overloads in MathUtil, t is not clamped: from 0 to 1, t = 1.5 gives 1.5.
inline Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace lw
