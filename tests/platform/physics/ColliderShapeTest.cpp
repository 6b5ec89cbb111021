#include "platform/physics/ColliderShape.h"

#include "platform/math/Euler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using lw::ColliderShape;

ColliderShape box(glm::vec3 c, glm::vec3 euler, glm::vec3 size) {
    return ColliderShape::box(c, lw::quatFromEuler(euler), size * 0.5f);
}

struct OverlapCase {
    const char* name;
    ColliderShape a, b;
    bool expected;
};

TEST(ColliderShape, OverlapTestsFollowOrientation) {
    const OverlapCase cases[] = {
        {"touching faces count", box({0, 0, 0}, {}, glm::vec3(1)), box({1, 0, 0}, {}, glm::vec3(1)), true},
        {"apart", box({0, 0, 0}, {}, glm::vec3(1)), box({1.01f, 0, 0}, {}, glm::vec3(1)), false},
        // Bounds overlap in every case below; only the oriented test tells them apart.
        {"yawed corners miss", box({0, 0, 0}, {0, 45, 0}, glm::vec3(1)), box({1.2f, 0, 1.2f}, {0, 45, 0}, glm::vec3(1)),
         false},
        {"yawed corner reaches", box({0, 0, 0}, {0, 45, 0}, glm::vec3(1)), box({1.2f, 0, 0}, {}, glm::vec3(1)), true},
        {"pitched plank over a kerb", box({0, 1, 0}, {-30, 0, 0}, {1, 0.2f, 4}), box({0, 0.1f, 1.5f}, {}, {1, 0.2f, 0.5f}),
         false},
        {"pitched plank onto a post", box({0, 1, 0}, {-30, 0, 0}, {1, 0.2f, 4}), box({0, 0.3f, -1.6f}, {}, {1, 0.4f, 0.4f}),
         true},
        {"rolled edge-on", box({0, 0, 0}, {0, 0, 45}, {2, 2, 2}), box({1.55f, 1.55f, 0}, {}, {1, 1, 1}), false},
        {"sphere by a turned box's face", box({0, 0, 0}, {0, 45, 0}, glm::vec3(2)), ColliderShape::sphere({1.0f, 0, 1.0f}, 0.5f),
         true},
        {"sphere by a box's corner gap", box({0, 0, 0}, {}, glm::vec3(2)), ColliderShape::sphere({1.4f, 1.4f, 0}, 0.5f), false},
        {"spheres", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({1.2f, 1.2f, 0}, 0.7f), true},
        {"spheres apart", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({1.2f, 1.2f, 0}, 0.6f), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.a.overlaps(c.b), c.expected) << c.name;
        EXPECT_EQ(c.b.overlaps(c.a), c.expected) << c.name << " (swapped)";
    }
}

// Shapes given where they end the step; `motionA` and `motionB` are how far
// each went over it.
struct SweepCase {
    const char* name;
    ColliderShape a;
    glm::vec3 motionA;
    ColliderShape b;
    glm::vec3 motionB;
    float entry; // the fraction of the step at which they first touch; < 0: never; kMeets: not worked out
};
constexpr float kMeets = 2.0f;

ColliderShape moved(ColliderShape s, const glm::vec3& by) {
    s.center += by;
    s.bounds = {s.bounds.min + by, s.bounds.max + by};
    return s;
}

TEST(ColliderShape, SweptTestsFindTheFirstTouchAlongTheMotion) {
    const glm::vec3 none(0.0f);
    const ColliderShape gate = box({0, 0, 0}, {}, {6, 2, 2});
    const ColliderShape unit = box({0, 0, 0}, {}, glm::vec3(1));
    // A cube of 2 turned 45 degrees: a diamond whose bounds reach well beyond its edges.
    const ColliderShape diamond = box({0, 0, 0}, {0, 45, 0}, glm::vec3(2));
    const SweepCase cases[] = {
        // A 2-deep gate; a unit box from z = -30 to +30 touches it at z = -1.5.
        {"straight through a thin gate", moved(unit, {0, 0, 30}), {0, 0, 60}, gate, none, 28.5f / 60.0f},
        {"the gate is the mover", gate, {0, 0, -60}, moved(unit, {0, 0, 30}), none, 28.5f / 60.0f},
        {"beside the gate", moved(unit, {4, 0, 30}), {0, 0, 60}, gate, none, -1},
        // Turned a quarter, the gate is 2 wide and 6 deep.
        {"beside a turned gate", moved(unit, {2, 0, 30}), {0, 0, 60}, box({0, 0, 0}, {0, 90, 0}, {6, 2, 2}), none, -1},
        {"through a turned gate", moved(unit, {1, 0, 30}), {0, 0, 60}, box({0, 0, 0}, {0, 90, 0}, {6, 2, 2}), none,
         26.5f / 60.0f},
        {"stops short", moved(unit, {0, 0, -2}), {0, 0, 28}, gate, none, -1},
        {"overlapping from the start", moved(unit, {0, 0, 10}), {0, 0, 10}, gate, none, 0},
        {"both moving the same way", moved(unit, {0, 0, 30}), {0, 0, 60}, gate, {0, 0, 60}, -1},
        {"head-on", moved(unit, {0, 0, 20}), {0, 0, 40}, moved(unit, {0, 0, -20}), {0, 0, -40}, 39.0f / 80.0f},
        // Both paths cross the origin: together, or one after the other.
        {"crossing paths together", moved(unit, {10, 0, 0}), {20, 0, 0}, moved(unit, {0, 0, 10}), {0, 0, 20}, 0.45f},
        {"crossing paths one after the other", moved(unit, {10, 0, 0}), {20, 0, 0}, unit, {0, 0, 20}, -1},
        // Along the diamond's edge: its bounds cover part of the path either way.
        {"past a diamond's edge", moved(unit, {7.3f, 0, 4.7f}), {12, 0, 12}, diamond, none, -1},
        {"grazing a diamond's edge", moved(unit, {7.1f, 0, 4.9f}), {12, 0, 12}, diamond, none, kMeets},
        {"sphere through the gate", ColliderShape::sphere({0, 0, 30}, 0.5f), {0, 0, 60}, gate, none, 28.5f / 60.0f},
        // Past the gate's edge in x and y: a box there would touch, the ball does not.
        {"sphere past the gate's corner", ColliderShape::sphere({3.4f, 1.4f, 30}, 0.5f), {0, 0, 60}, gate, none, -1},
        {"sphere into a diamond's corner", ColliderShape::sphere({0, 0, 30}, 0.5f), {0, 0, 60}, diamond, none,
         (60.0f - 30.0f - 1.9142f) / 60.0f},
        {"spheres head-on", ColliderShape::sphere({0, 0, 20}, 1), {0, 0, 40}, ColliderShape::sphere({0, 0, -20}, 1), {0, 0, -40},
         38.0f / 80.0f},
        {"spheres side by side", ColliderShape::sphere({2.1f, 0, 20}, 1), {0, 0, 40}, ColliderShape::sphere({0, 0, 0}, 1), none,
         -1},
    };
    for (const SweepCase& c : cases) {
        float entry = -1;
        const bool met = lw::sweptOverlap(c.a, c.motionA, c.b, c.motionB, &entry);
        EXPECT_EQ(met, c.entry >= 0) << c.name;
        if (met && c.entry >= 0 && c.entry != kMeets) {
            EXPECT_NEAR(entry, c.entry, 1e-4f) << c.name;
        }
        if (met) {
            // They touch at the entry, and not just before it.
            auto at = [&](float t) {
                return moved(c.a, c.motionA * (t - 1)).overlaps(moved(c.b, c.motionB * (t - 1)));
            };
            EXPECT_TRUE(at(std::min(entry + 1e-4f, 1.0f))) << c.name;
            if (entry > 1e-3f) {
                EXPECT_FALSE(at(entry - 1e-3f)) << c.name;
            }
        }
        float swapped = -1;
        EXPECT_EQ(lw::sweptOverlap(c.b, c.motionB, c.a, c.motionA, &swapped), met) << c.name << " (swapped)";
        if (met) {
            EXPECT_NEAR(swapped, entry, 1e-4f) << c.name << " (swapped)";
        }
    }
}

} // namespace
