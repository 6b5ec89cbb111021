/*
 * Checks how rigid bodies fall, bounce, sleep and answer pushes by running whole frames and
 * reading transforms and velocities back. The shared fixture owns the world, runs frames for a
 * given time and finds a body's lowest point; the drop and push suites derive from it and feed
 * several cases through one test. No scene creates a floor: the ground is already there at y = 0.
 * Pushes change the velocity at once, while positions change when a frame runs.
 */
#include "TriggerLog.h"

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Bodies : public ::testing::Test {
protected:
    void run(float seconds, float dt = 1.0f / 60.0f) {
        // Time adds up in float, so the frame count is about seconds / dt; don't build a check on
        // an exact number of frames.
        for (float t = 0; t < seconds; t += dt) w.frame(dt);
    }
    // The lowest point of the body's colliders.
    static float lowest(const lw::Rigidbody& b) {
        // Stays at 1e9 for a body without colliders, which would satisfy a "not below the ground"
        // check without testing anything.
        float y = 1e9f;
        for (lw::Collider* c : b.colliders()) y = std::min(y, c->bounds().min.y);
        return y;
    }
    lw::World w;
};

struct DropCase {
    const char* name;
    bool sphere;
    glm::vec3 start;
    glm::vec3 tilt; // Euler degrees
    // Height of the centre at rest: half of the default box size, or the default radius.
    float restingCenterY;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }


// Bodies supplies the world and helpers, WithParamInterface supplies GetParam().
class Drop : public Bodies, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drop, FallsBouncesAndComesToRestOnTheGround) {
    const DropCase& c = GetParam();
    lw::Object* o = w.createObject("Body");
    o->transform().setPosition(c.start);
    o->transform().setEulerAngles(c.tilt);
    if (c.sphere)
        o->add<lw::SphereCollider>();
    else
        o->add<lw::BoxCollider>();
    auto* body = o->add<lw::Rigidbody>();

    bool bounced = false;
    float lowestSeen = 1e9f;
    for (int i = 0; i < 8 * 60; ++i) {
        w.frame(1.0f / 60.0f);
        // The body starts at rest and falls, so an upward speed above 0.5 can only come from a
        // bounce.
        bounced = bounced || body->velocity().y > 0.5f;
        // Sampled after each frame, because a brief dip below the ground would be gone by the
        // final checks.
        lowestSeen = std::min(lowestSeen, lowest(*body));
    }
    EXPECT_TRUE(bounced);
    EXPECT_GE(lowestSeen, -1e-3f) << "never sinks into the ground";
    EXPECT_NEAR(lowest(*body), 0.0f, 0.01f);
    // Also shows that the tilted crate settled on a face: balanced on an edge, its centre would be
    // at about 0.707.
    EXPECT_NEAR(o->transform().position().y, c.restingCenterY, 0.02f);
    EXPECT_TRUE(body->isSleeping());
    EXPECT_LT(glm::length(body->velocity()), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Drop,
                         ::testing::Values(DropCase{"Ball", true, {0, 5, 0}, {0, 0, 0}, 0.5f},
                                           DropCase{"FlatCrate", false, {0, 3, 0}, {0, 0, 0}, 0.5f},
                                           DropCase{"TiltedCrate", false, {2, 3, 7}, {25, 10, 35}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, FastBodiesDoNotTunnelThroughTheGround) {
    lw::Object* o = w.createObject("Bullet");
    o->transform().setPosition({0, 2, 0});
    o->add<lw::SphereCollider>()->radius = 0.1f;
    auto* body = o->add<lw::Rigidbody>();
    body->setVelocity({0, -2000, 0});
    // At 2000 units per second this frame covers about 667 units, far more than the 2 units down
    // to the ground.
    w.frame(1.0f / 3.0f); // the longest frame the clock allows
    // A ball of radius 0.1 resting on the ground has its centre at 0.1.
    EXPECT_GE(o->transform().position().y, 0.1f - 1e-4f);
    EXPECT_GE(body->velocity().y, 0.0f);
}

struct PushCase {
    const char* name;
    glm::vec3 offset; // from the centre of mass
    glm::vec3 impulse;
    // The axis follows offset x impulse: (0.5, 0, 0) x (0, 0, 10) = (0, -5, 0), so the expected
    // direction is (0, -1, 0).
    glm::vec3 spinAxis; // expected direction of the angular velocity; zero: none
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }


class Push : public Bodies, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Push, ImpulseGivesLinearAndAngularResponse) {
    const PushCase& c = GetParam();
    lw::Object* o = w.createObject("Board");
    o->transform().setPosition({0, 10, 0});
    o->add<lw::BoxCollider>();
    auto* body = o->add<lw::Rigidbody>();
    // With gravity off, the impulse alone accounts for the velocity and the movement checked
    // below.
    body->useGravity = false;
    body->mass = 2;
    body->addForceAtPosition(c.impulse, o->transform().position() + c.offset, lw::ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body->velocity() - c.impulse / 2.0f), 0, 1e-5) << "velocity change = impulse / mass";
    // A zero vector has no direction to normalise, so the case without spin is checked by length.
    if (c.spinAxis == glm::vec3(0)) {
        EXPECT_LT(glm::length(body->angularVelocity()), 1e-6f);
    } else {
        EXPECT_GT(glm::dot(glm::normalize(body->angularVelocity()), c.spinAxis), 0.999f);
    }
    const glm::quat before = o->transform().rotation();
    w.frame(1.0f / 60.0f);
    // An impulse of 10 on mass 2 gives 5 units per second, about 0.083 units in one frame.
    EXPECT_NEAR(glm::length(o->transform().position() - glm::vec3(0, 10, 0) - c.impulse / 2.0f / 60.0f), 0, 1e-4);
    // q and -q are the same rotation, hence abs; the dot product is 1 when nothing turned and
    // smaller otherwise.
    const bool turned = std::abs(glm::dot(before, o->transform().rotation())) < 1.0f - 1e-7f;
    EXPECT_EQ(turned, c.spinAxis != glm::vec3(0));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, Push,
    ::testing::Values(PushCase{"AtTheCentre", {0, 0, 0}, {0, 0, 10}, {0, 0, 0}},
                      PushCase{"ForwardOnTheRightSide", {0.5f, 0, 0}, {0, 0, 10}, {0, -1, 0}},
                      PushCase{"ForwardOnTheLeftSide", {-0.5f, 0, 0}, {0, 0, 10}, {0, 1, 0}},
                      PushCase{"UpAtTheFront", {0, 0, 0.5f}, {0, 10, 0}, {-1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, TimeScaleZeroFreezesBodies) {
    lw::Object* o = w.createObject("Crate");
    o->transform().setPosition({0, 10, 0});
    o->add<lw::BoxCollider>();
    auto* body = o->add<lw::Rigidbody>();
    // Let it pick up speed first, so that there is a falling velocity to freeze.
    run(0.5f);
    const glm::vec3 pos = o->transform().position();
    const glm::vec3 vel = body->velocity();
    w.setTimeScale(0);
    body->addImpulse({5, 0, 0});
    run(1);
    // Exact equality is right here: with time stopped, not even rounding may move the body.
    EXPECT_EQ(o->transform().position(), pos);
    EXPECT_EQ(body->velocity(), vel + glm::vec3(5, 0, 0)) << "the push waits; nothing integrates";
    w.setTimeScale(1);
    run(0.1f);
    EXPECT_GT(o->transform().position().x, pos.x);
    EXPECT_LT(o->transform().position().y, pos.y);
}

TEST_F(Bodies, KinematicBodiesIgnoreGravityAndPushes) {
    lw::Object* o = w.createObject("Traffic");
    o->transform().setPosition({0, 3, 0});
    o->add<lw::BoxCollider>();
    auto* body = addKinematicBody(o);
    body->addImpulse({0, 0, 50});
    run(1);
    // Both gravity and the push would show here, as either would shift the position within a
    // second.
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 3, 0));
}

TEST_F(Bodies, BodyAddedAtRunTimeFliesAtOnce) {
    // A board on a road piece, knocked away when something touches it.
    lw::Object* piece = w.createObject("Piece");
    piece->transform().setPosition({0, 0, 100});
    lw::BoxCollider* board = addBox(w, "Board", {0, 1, 100}, {2, 2, 0.2f}, false, piece);
    run(0.1f);
    // With its one collider off, the board has no shape left; the last check depends on this.
    board->setEnabled(false);
    auto* body = board->object().add<lw::Rigidbody>();
    body->addImpulse({-30, 20, 40});
    run(0.5f);
    const glm::vec3 p = board->transform().position();
    // At mass 1 the push gives -30 units per second in x and 40 in z, so half a second carries it
    // roughly 15 and 20 units.
    EXPECT_LT(p.x, -10);
    EXPECT_GT(p.y, 3);
    EXPECT_GT(p.z, 110);
    EXPECT_EQ(board->object().parent(), piece) << "physics moves it in world space under its parent";
    run(10);
    // Its origin comes down to y = 0; with the 2-high collider on, the centre would stop at about
    // 1.
    EXPECT_NEAR(board->transform().position().y, 0, 0.01f) << "without enabled colliders it rests on its origin";
}

TEST_F(Bodies, BadMassIsReportedAndTreatedAsOne) {
    lw::Object* o = w.createObject("Crate");
    auto* body = o->add<lw::Rigidbody>();
    body->mass = 0;
    // Capturing starts after mass was set, so the message has to come from the push that uses it.
    lw::LogCapture cap;
    body->addImpulse({3, 0, 0});
    EXPECT_TRUE(cap.contains("Rigidbody on Crate: mass must be above 0; using 1"));
    EXPECT_EQ(body->velocity(), glm::vec3(3, 0, 0));
}

TEST_F(Bodies, SleepingBodyWakesWhenMovedOrPushed) {
    lw::Object* o = w.createObject("Ball");
    o->add<lw::SphereCollider>();
    auto* body = o->add<lw::Rigidbody>();
    run(2);
    ASSERT_TRUE(body->isSleeping());
    o->transform().setPosition({0, 4, 0}); // lifted by game code
    run(2);
    // A body that slept on would still hang at y = 4.
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f) << "it fell back down";
    body->addImpulse({0, 0, 2});
    // No frame has run since the push, so waking cannot wait for the next step.
    EXPECT_FALSE(body->isSleeping());
    run(0.2f);
    EXPECT_GT(o->transform().position().z, 0.1f);
}

} // namespace
