/*
 * Checks the easing curves at t = 0, 0.5 and 1, scans them for jumps, and checks scaling and
 * clamping. One shared table pairs a curve with its expected values, so a new curve needs a row
 * there before the two looping tests cover it. Those two tests add the curve's name to their
 * failure output.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct EaseCase {
    lw::Ease ease;
    float half;      // value at t = 0.5
    // Only punch sets this: it swings out and comes back, so its progress ends at 0.
    float end = 1.0f; // value at t = 1
};

// Textbook values at the midpoint; every curve starts at 0.
const std::vector<EaseCase>& easeTable() {
    using E = lw::Ease;
    static const std::vector<EaseCase> table = {
        {E::linear, 0.5f},
        {E::easeInQuad, 0.25f}, {E::easeOutQuad, 0.75f}, {E::easeInOutQuad, 0.5f},
        {E::easeInCubic, 0.125f}, {E::easeOutCubic, 0.875f}, {E::easeInOutCubic, 0.5f},
        {E::easeInQuart, 0.0625f}, {E::easeOutQuart, 0.9375f}, {E::easeInOutQuart, 0.5f},
        {E::easeInQuint, 0.03125f}, {E::easeOutQuint, 0.96875f}, {E::easeInOutQuint, 0.5f},
        {E::easeInSine, 0.2928932f}, {E::easeOutSine, 0.7071068f}, {E::easeInOutSine, 0.5f},
        {E::easeInExpo, 0.03125f}, {E::easeOutExpo, 0.96875f}, {E::easeInOutExpo, 0.5f},
        {E::easeInCirc, 0.1339746f}, {E::easeOutCirc, 0.8660254f}, {E::easeInOutCirc, 0.5f},
        {E::easeInBack, -0.0876975f}, {E::easeOutBack, 1.0876975f}, {E::easeInOutBack, 0.5f},
        {E::easeInBounce, 0.234375f}, {E::easeOutBounce, 0.765625f}, {E::easeInOutBounce, 0.5f},
        {E::easeInElastic, -0.015625f}, {E::easeOutElastic, 1.015625f}, {E::easeInOutElastic, 0.5f},
        // (1 - t)^2 cos(3.5 pi t) below 1, (1 - t)^2 sin(5 pi t) for the punch.
        {E::spring, 0.8232233f}, {E::punch, 0.25f, 0.0f},
    };
    return table;
}

TEST(Ease, EveryCurveHitsItsKnownValuesAtStartMiddleAndEnd) {
    const auto& names = lwEnumNames(static_cast<lw::Ease*>(nullptr));
    // The row count must match the enum's name count, so adding a curve without a row fails here.
    ASSERT_EQ(easeTable().size(), names.size()) << "a curve is missing from the table";
    for (const auto& c : easeTable()) {
        SCOPED_TRACE(lw::enumName(c.ease));
        EXPECT_FLOAT_EQ(lw::easeProgress(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(lw::easeProgress(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(lw::easeProgress(c.ease, 1.0f), c.end, 1e-6f);
    }
}

TEST(Ease, ValuesScaleBetweenStartAndEndAndTimeIsClamped) {
    // 10 + (20 - 10) * 0.25 = 12.5; the next check runs downwards, 5 + (-5 - 5) * 0.75 = -2.5.
    EXPECT_FLOAT_EQ(lw::ease(lw::Ease::easeInQuad, 10.0f, 20.0f, 0.5f), 12.5f);
    EXPECT_FLOAT_EQ(lw::ease(lw::Ease::easeOutQuad, 5.0f, -5.0f, 0.5f), -2.5f);
    EXPECT_FLOAT_EQ(lw::easeProgress(lw::Ease::easeOutBounce, 1.5f), 1.0f);
    // Without the clamp the cubic would give (-1)^3 = -1.
    EXPECT_FLOAT_EQ(lw::easeProgress(lw::Ease::easeInCubic, -1.0f), 0.0f);
}

TEST(Ease, CurvesAreContinuousAcrossTheirPieces) {
    // Piecewise curves (in-out halves, bounce hops) must not jump at the joins.
    for (const auto& c : easeTable()) {
        SCOPED_TRACE(lw::enumName(c.ease));
        float prev = lw::easeProgress(c.ease, 0.0f);
        for (int i = 1; i <= 1000; ++i) {
            const float v = lw::easeProgress(c.ease, float(i) / 1000.0f);
            // The limit must leave room for steep but unbroken curves: easeInCirc climbs sqrt(1 -
            // 0.999 * 0.999), about 0.045, in its last step.
            ASSERT_LT(std::abs(v - prev), 0.06f) << "at t = " << float(i) / 1000.0f;
            prev = v;
        }
    }
}

} // namespace
