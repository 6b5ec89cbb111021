/*
 * Holds the math helpers, the smoothDamp family and Rand to tables of inputs with worked results.
 * The damping tests act as a small frame loop: each call takes the last position and a velocity
 * passed by reference, which carries the motion from one call to the next, so the two belong
 * together. The random test creates a World before drawing, because the numbers come from that
 * world's seeded source.
 */
#include "platform/math/MathUtil.h"
#include "platform/core/Rand.h"

#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Results lie above -180 and up to 180, so a half turn is +180 whichever way it is written.
TEST(MathUtil, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float a, b, expected;
    };
    // From 0 to 190 the short way is 190 - 360 = -170; from 720 to 30 it is -690 + 720 = 30.
    const Case cases[] = {
        {0, 10, 10},    {10, 0, -10},   {350, 10, 20},   {10, 350, -20}, {0, 180, 180},
        {180, 0, 180},  {0, -180, 180}, {0, 190, -170},  {0, 540, 180},  {720, 30, 30},
        {-90, 90, 180}, {45, 45, 0},    {359.5f, 0.5f, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(lw::deltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
}

// Ping-pong climbs to the length and comes back, with a period of twice the length. Repeat jumps
// back to 0 at the length.
TEST(MathUtil, PingPongAndRepeatFoldTimeIntoTheirRange) {
    struct Case {
        float t, length, pingPong, repeat;
    };
    // With length 2, t = 3 gives 4 - 3 = 1 on the way back down and 3 - 2 = 1 for repeat. Negative
    // time keeps the pattern: -0.5 mirrors to 0.5 and wraps to 1.5.
    const Case cases[] = {
        {0, 2, 0, 0},     {1, 2, 1, 1},     {2, 2, 2, 0},       {3, 2, 1, 1},   {4, 2, 0, 0},
        {5, 2, 1, 1},     {6.5f, 2, 1.5f, 0.5f}, {-1, 2, 1, 1}, {-0.5f, 2, 0.5f, 1.5f},
        {0.5f, 1, 0.5f, 0.5f}, {1.25f, 1, 0.75f, 0.25f},
        {3, 0, 0, 0}, // no length: nothing to fold into, never NaN
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(lw::pingPong(c.t, c.length), c.pingPong, 1e-5f) << "pingPong(" << c.t << ", " << c.length << ")";
        EXPECT_NEAR(lw::repeat(c.t, c.length), c.repeat, 1e-5f) << "repeat(" << c.t << ", " << c.length << ")";
    }
}

TEST(MathUtil, InterpolationClampsUnlessAskedNotTo) {
    EXPECT_FLOAT_EQ(lw::lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lw::lerp(2.0f, 4.0f, 3.0f), 4.0f);
    EXPECT_FLOAT_EQ(lw::lerp(2.0f, 4.0f, -1.0f), 2.0f);
    // 2 + (4 - 2) * 1.5 = 5, past the end value.
    EXPECT_FLOAT_EQ(lw::lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(lw::lerp(glm::vec3(0), glm::vec3(10, 20, 30), 2.0f), glm::vec3(10, 20, 30));
    EXPECT_FLOAT_EQ(lw::inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(lw::inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal ends would mean 0 / 0; the answer is 0.
    EXPECT_FLOAT_EQ(lw::inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_FLOAT_EQ(lw::clamp01(-0.5f), 0.0f);
    EXPECT_EQ(lw::clamp(7, 0, 5), 5);
}

TEST(MathUtil, MoveTowardsStepsAndLandsExactly) {
    EXPECT_FLOAT_EQ(lw::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(lw::moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(lw::moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The distance is 5, so a step of 2.5 goes exactly half way. The step of 6 below is longer
    // than the way left and returns the target itself.
    EXPECT_EQ(lw::moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2.0f, 0));
    EXPECT_EQ(lw::moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 6.0f), glm::vec3(3, 4, 0));
}

TEST(MathUtil, SlerpTakesTheShorterArc) {
    // The first argument is w, which makes this the identity rotation.
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(lw::angleBetween(lw::slerp(a, b, 0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))), 0.0f,
                0.05f);
    // -b is the same rotation; the halfway point must not swing the long way round.
    EXPECT_NEAR(lw::angleBetween(lw::slerp(a, -b, 0.5f), lw::slerp(a, b, 0.5f)), 0.0f, 0.05f);
    // The factor is clamped to 1, so the turn ends at b.
    EXPECT_NEAR(lw::angleBetween(lw::slerp(a, b, 2.0f), b), 0.0f, 0.05f);
    EXPECT_NEAR(lw::angleBetween(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(lw::angleBetween(a, -b), 90.0f, 1e-3f);
}

TEST(MathUtil, ComparisonsAndSign) {
    EXPECT_TRUE(lw::approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: half a unit in a million passes, while a thousandth at
    // 1 does not.
    EXPECT_TRUE(lw::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(lw::approximately(1.0f, 1.001f));
    // A purely relative tolerance would shrink to nothing next to 0, so there is a small absolute
    // one as well.
    EXPECT_TRUE(lw::approximately(0.0f, 1e-7f));
    EXPECT_FLOAT_EQ(lw::sign(-2.0f), -1.0f);
    // Zero counts as positive, so multiplying by the sign never wipes out a value.
    EXPECT_FLOAT_EQ(lw::sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(lw::sign(3.0f), 1.0f);
}

// ---- smoothing ------------------------------------------------------------------

struct DampCase {
    float smoothTime, dt;
};

TEST(SmoothDamp, ApproachesWithoutOvershootAndConverges) {
    // Short and long smoothing, frames from 120 Hz to the 1/3 s clamp.
    const DampCase cases[] = {{0.3f, 1 / 60.0f}, {0.05f, 1 / 60.0f}, {0.5f, 1 / 120.0f}, {0.3f, 1 / 3.0f},
                              {0.01f, 1 / 30.0f}, {0.0f, 1 / 60.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << ", dt " << c.dt);
        for (float target : {10.0f, -10.0f}) {
            float x = 0, v = 0;
            // Ten smoothing times on top of 3 seconds give the slow cases room to settle: 0.5 runs
            // for 8 seconds.
            for (float t = 0; t < 3.0f + 10 * c.smoothTime; t += c.dt) {
                const float next = lw::smoothDamp(x, target, v, c.smoothTime, c.dt);
                // The product is negative only when the step points away from the target. Standing
                // still is allowed.
                ASSERT_GE((next - x) * target, 0.0f) << "moved away from the target at " << x;
                // Multiplying by the sign mirrors the negative target, so -9 on the way to -10 is
                // checked as 9 <= 10.
                ASSERT_LE(next * lw::sign(target), std::abs(target)) << "overshot at t = " << t;
                x = next;
            }
            EXPECT_NEAR(x, target, 0.01f);
        }
    }
}

TEST(SmoothDamp, SpeedLimitAndStillFrames) {
    float x = 0, v = 0;
    for (int i = 0; i < 30; ++i) {
        const float next = lw::smoothDamp(x, 100.0f, v, 0.1f, 1 / 60.0f, 5.0f);
        // At most 5 units a second is 5 / 60 a frame, with one percent for rounding.
        EXPECT_LE(next - x, 5.0f / 60.0f * 1.01f);
        x = next;
    }
    // Time scale 0: nothing moves and nothing turns NaN.
    float y = 3, w = 2;
    EXPECT_FLOAT_EQ(lw::smoothDamp(y, 10.0f, w, 0.2f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(w, 2.0f);
}

TEST(SmoothDamp, VelocityThatWouldCarryItPastTheTargetStopsOnIt) {
    // Heading fast toward a target that is suddenly close (it moved back).
    float v = 200.0f;
    // 200 units a second covers about 3.3 units in this frame, but the target is only 1 away. The
    // velocity has to be cleared too, or the next frame would carry it on past.
    EXPECT_FLOAT_EQ(lw::smoothDamp(0.0f, 1.0f, v, 0.3f, 1 / 60.0f), 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    glm::vec3 vv(0, 200, 0);
    EXPECT_EQ(lw::smoothDamp(glm::vec3(0), glm::vec3(0, 1, 0), vv, 0.3f, 1 / 60.0f), glm::vec3(0, 1, 0));
    EXPECT_EQ(vv, glm::vec3(0));
}

TEST(SmoothDamp, VectorsApproachAlongTheLineAndStopAtTheTarget) {
    const glm::vec3 target(3, -4, 12);
    glm::vec3 x(0), v(0);
    float lastDistance = glm::length(target);
    for (int i = 0; i < 300; ++i) {
        x = lw::smoothDamp(x, target, v, 0.2f, 1 / 30.0f);
        const float d = glm::length(target - x);
        ASSERT_LE(d, lastDistance + 1e-5f);
        // Negative while x is short of the plane through the target, square to the line from the
        // origin; above 0 means it went past.
        ASSERT_LE(glm::dot(target, x - target), 1e-4f) << "passed the target";
        lastDistance = d;
    }
    EXPECT_LT(lastDistance, 1e-3f);
}

TEST(SmoothDamp, AnglesTakeTheShortWayAcrossZero) {
    struct Case {
        float from, to, expectedEnd; // unwrapped end: from + the short turn
    };
    // Results are not wrapped to 0..360: from 350 to 10 is a turn of +20 and ends at 370. The last
    // check therefore compares through deltaAngle.
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {90, 80, 80}, {0, 270, -90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const float dir = lw::sign(c.expectedEnd - c.from);
        float a = c.from, v = 0;
        for (int i = 0; i < 240; ++i) {
            const float next = lw::smoothDampAngle(a, c.to, v, 0.1f, 1 / 60.0f);
            ASSERT_GE((next - a) * dir, 0.0f) << "turned the long way at " << a;
            a = next;
        }
        EXPECT_NEAR(a, c.expectedEnd, 0.01f);
        EXPECT_NEAR(lw::deltaAngle(a, c.to), 0.0f, 0.01f);
    }
}

// ---- random --------------------------------------------------------------------

TEST(Rand, UsesTheRunningWorldsSeededSource) {
    // Each call has its own world, gone again on return, so equal seeds must give equal sequences.
    auto draw = [](uint32_t seed) {
        lw::World w(nullptr, seed);
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(lw::Rand::range(2, 5));
        return out;
    };
    const auto a = draw(7);
    EXPECT_EQ(a, draw(7));
    EXPECT_NE(a, draw(8));
    // Fifty draws from three values are enough to see each, and the fixed seed keeps the outcome
    // repeatable.
    EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{2, 3, 4})) << "max is exclusive";

    lw::World w(nullptr, 3);
    for (int i = 0; i < 50; ++i) {
        const float f = lw::Rand::range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

} // namespace
