/*
 * Moves a CharacterController through small scenes and checks where its feet end up and whether it
 * counts as grounded. The Walker fixture owns the world and the character; walk repeats the order
 * of a game frame, with velocity first, then the move, then the world's frame. The velocity stays
 * in the fixture, so a second walk continues the fall of the first.
 */
#include "TriggerLog.h"

#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>

namespace {

class Walker : public ::testing::Test {
protected:
    Walker() {
        o = w.createObject("Walker");
        cc = o->add<lw::CharacterController>(); // height 2: feet 1 below the origin
    }
    // The walk loop of a simple character: gravity builds up while airborne and
    // is reset by standing on something.
    void walk(float seconds, glm::vec3 horizontal = glm::vec3(0)) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0; t < seconds; t += dt) {
            // Replaces the whole velocity, so landing also clears the fall speed. In the air the
            // horizontal part stays as it was.
            if (cc->isGrounded()) velocity = horizontal;
            // Applied on the ground too, so each move presses down and can find the support again.
            velocity.y -= 20 * dt;
            cc->move(velocity * dt);
            w.frame(dt);
        }
    }
    float feet() const { return o->transform().position().y - 1.0f; }

    lw::World w;
    lw::Object* o;
    lw::CharacterController* cc;
    glm::vec3 velocity{0.0f};
};

TEST_F(Walker, FallsToTheGroundAndStandsOnIt) {
    o->transform().setPosition({0, 6, 0});
    // Starts with the feet at 5. In 0.2 seconds it falls about 0.4, so it is still in the air. No
    // floor is added: it comes to rest at height 0.
    walk(0.2f);
    EXPECT_FALSE(cc->isGrounded());
    walk(2);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_FLOAT_EQ(feet(), 0.0f);
    cc->move({0, 0.5f, 0}); // a jump leaves the ground
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_FLOAT_EQ(feet(), 0.5f);
}

struct Support {
    const char* name;
    bool trigger;
    float expectedFeet;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const Support& c, std::ostream* os) { *os << c.name; }


class StandsOn : public Walker, public ::testing::WithParamInterface<Support> {};

TEST_P(StandsOn, SolidTopsButNotTriggers) {
    // The top is at 0.5 + 0.5 = 1. As a trigger it must be passed through, leaving the feet at 0.
    addBox(w, "Block", {0, 0.5f, 0}, {4, 1, 4}, GetParam().trigger);
    o->transform().setPosition({0, 5, 0});
    walk(2);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), GetParam().expectedFeet, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Walker, StandsOn,
                         ::testing::Values(Support{"SolidBlock", false, 1.0f}, Support{"TriggerVolume", true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walker, ClimbsAStepAndIgnoresItsOwnColliders) {
    addBox(w, "Step", {0, 0.1f, 5}, {4, 0.2f, 4}); // 0.2 high, below the 0.3 step offset
    addBox(w, "Hitbox", {0, 1, 0}, {1, 2, 1}, false, o); // the walker's own
    walk(0.5f);
    ASSERT_FLOAT_EQ(feet(), 0.0f);
    // 1.5 seconds at 4 a second is about 6 units. The step covers z = 3 to 7, so the walk ends on
    // top of it.
    walk(1.5f, {0, 0, 4});
    EXPECT_GT(o->transform().position().z, 4);
    EXPECT_NEAR(feet(), 0.2f, 1e-5);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Walker, OneLongMoveLandsOnAThinPlatform) {
    addBox(w, "Platform", {0, 1, 0}, {4, 0.05f, 4});
    o->transform().setPosition({0, 50, 0});
    // The move would end far below the platform, so only checking the path between can find it.
    // The top is at 1 + 0.025.
    cc->move({0, -100, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(feet(), 1.025f, 1e-5);
}

} // namespace
