#include "platform/physics/ColliderShape.h"

#include "platform/math/Euler.h"

#include <gtest/gtest.h>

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

} // namespace
