/*
 * Turns a tween's share of elapsed time, t, into progress along a chosen curve. easeProgress
 * clamps t first, then one switch picks the formula; the power and bounce families use the
 * helpers, the others are written out in place. Nothing is kept between calls, so a result depends
 * on the curve and t alone. Apart from the sine one, which is a single formula, the in-out curves
 * join two half-size pieces that both give 0.5 at t = 0.5.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace lw {

namespace {

constexpr float pi = 3.14159265358979f;
// Overshoot of the back curves (about 10 %), and its stronger in-out variant.
constexpr float backAmount = 1.70158f;
constexpr float backInOutAmount = backAmount * 1.525f;

float outBounce(float t) {
    // Four parabolic hops of shrinking height, the last landing at 1.
    constexpr float k = 7.5625f;
    // k is d squared, which makes neighbouring hops meet at exactly 1. At t = 1 / d the first
    // gives k / (d * d) = 1, and the second, a distance 0.5 / d from its centre, gives 0.25 + 0.75
    // = 1.
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// Pow-based in, out and in-out for the polynomial families.
float inPow(float t, int n) { return std::pow(t, float(n)); }
float outPow(float t, int n) { return 1.0f - std::pow(1.0f - t, float(n)); }
// The factor 2^(n - 1) brings the first half to 0.5 at the middle: for n = 2, 2 * 0.25 = 0.5.
float inOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, float(n - 1)) * std::pow(t, float(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, float(n)) / 2.0f;
}

} // namespace

float easeProgress(Ease ease, float t) {
    // The negated test is what catches NaN, since every comparison with it is false. The circ
    // curves also rely on this clamp: outside the range their square roots would get negative
    // input.
    if (!(t > 0.0f)) t = 0.0f; // also NaN
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
    case Ease::linear: return t;

    case Ease::easeInQuad: return inPow(t, 2);
    case Ease::easeOutQuad: return outPow(t, 2);
    case Ease::easeInOutQuad: return inOutPow(t, 2);
    case Ease::easeInCubic: return inPow(t, 3);
    case Ease::easeOutCubic: return outPow(t, 3);
    case Ease::easeInOutCubic: return inOutPow(t, 3);
    case Ease::easeInQuart: return inPow(t, 4);
    case Ease::easeOutQuart: return outPow(t, 4);
    case Ease::easeInOutQuart: return inOutPow(t, 4);
    case Ease::easeInQuint: return inPow(t, 5);
    case Ease::easeOutQuint: return outPow(t, 5);
    case Ease::easeInOutQuint: return inOutPow(t, 5);

    case Ease::easeInSine: return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::easeOutSine: return std::sin(t * pi / 2.0f);
    case Ease::easeInOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;

    // The exponential curves never reach their ends on their own: pin them.
    case Ease::easeInExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    // Unpinned, t = 1 would give 1 - 2^-10, about 0.999, and leave the object just short of its
    // target.
    case Ease::easeOutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::easeInOutExpo:
        if (t == 0.0f || t == 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;

    case Ease::easeInCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::easeOutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::easeInOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;

    // Dips below 0 until t = c / (c + 1), about 0.63 with c = backAmount, then climbs to 1.
    case Ease::easeInBack: return (backAmount + 1.0f) * t * t * t - backAmount * t * t;
    case Ease::easeOutBack: {
        const float u = t - 1.0f;
        return 1.0f + (backAmount + 1.0f) * u * u * u + backAmount * u * u;
    }
    case Ease::easeInOutBack: {
        const float c = backInOutAmount;
        if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }

    case Ease::easeInBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::easeOutBounce: return outBounce(t);
    case Ease::easeInOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;

    // The sine repeats every 0.3 of t, and the power of two grows its swings toward the end.
    case Ease::easeInElastic: {
        if (t == 0.0f || t == 1.0f) return t;
        const float w = 2.0f * pi / 3.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * w);
    }
    case Ease::easeOutElastic: {
        if (t == 0.0f || t == 1.0f) return t;
        const float w = 2.0f * pi / 3.0f;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * w) + 1.0f;
    }
    case Ease::easeInOutElastic: {
        if (t == 0.0f || t == 1.0f) return t;
        const float w = 2.0f * pi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * w);
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }

    // A quick rise that swings past the end and settles on it.
    case Ease::spring: {
        // The first overshoot is large: at t = 2/7 the cosine is -1 and the result about 1.51.
        const float u = 1.0f - t;
        return 1.0f - u * u * std::cos(3.5f * pi * t);
    }
    // A kick toward the end that swings back and forth and dies out at the start.
    case Ease::punch: {
        // Starts and ends at 0: t = 0.1 gives 0.81 and t = 0.3 gives -0.49.
        const float u = 1.0f - t;
        return u * u * std::sin(5.0f * pi * t);
    }
    }
    // Reached only by a value outside the enum's names, which then acts as linear.
    return t;
}

} // namespace lw
