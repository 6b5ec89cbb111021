// The moving root, traffic, buses, police, wheels and the walker.
#include "driving/DrivingWorld.h"

#include "driving/BackGroundCars.h"
#include "driving/Bus.h"
#include "driving/CharacterMovement.h"
#include "driving/PoliceCar.h"
#include "driving/Wheels.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace laneway_test {
namespace {

// Every test starts in a fresh drive of theme 1; one that needs another theme calls startDrive
// again, as the police test does.
class Traffic : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        startDrive(1, 1, false);
    }
    // `distance` is measured ahead of the player's car. The speed is set before the new car has
    // had a frame, and 0 gives a standing car.
    BackGroundCars* trafficAhead(float distance, float laneX, float speed) {
        lw::Object* t = ahead("driving/TrafficCar", distance, laneX);
        auto* traffic = t->get<BackGroundCars>();
        traffic->speed = speed;
        return traffic;
    }
    static float z(const lw::Component* c) { return c->transform().position().z; }
};

TEST_F(Traffic, AfterARearHitTheSpeedClimbsBackFasterAndFasterThenSnapsToCruise) {
    ASSERT_FLOAT_EQ(component<MoveObject>("Player")->speed, 150.0f) << "the cruise speed is the scene's mission speed";
    gm->_carSpeed = 100.0f;
    // Rate 1 growing by 10 a second: 100 + t + 5 t^2 reaches 149 after about 3.03 s.
    seconds(2.0);
    EXPECT_NEAR(gm->_carSpeed, 100.0f + 2.0f + 5.0f * 4.0f, 0.5f);
    // At 2.95 s the formula gives 100 + 2.95 + 43.5 = 146.5, still short of 149. At 3.1 s it would
    // give 151.2, so by then the snap has happened, and the speed can be compared exactly.
    seconds(0.95);
    EXPECT_LT(gm->_carSpeed, 149.0f);
    seconds(0.15);
    EXPECT_EQ(gm->_carSpeed, 150.0f) << "exactly the cruise speed";
}

TEST_F(Traffic, ABoostMeltsAwayAtFiveASecond) {
    gm->_carSpeed = 250.0f;
    const float z0 = carZ();
    seconds(10.0);
    EXPECT_NEAR(gm->_carSpeed, 200.0f, 0.1f);
    // The speed falls evenly from 250 to 200, so the average is 225 and the root covers 2250 units
    // in 10 s.
    EXPECT_NEAR(carZ() - z0, 10.0f * 225.0f, 5.0f) << "the root moved at the mission speed";
    // Losing 100 at 5 a second takes 20 s; the extra 0.05 s leaves room for the last frame.
    seconds(10.05);
    EXPECT_EQ(gm->_carSpeed, 150.0f);
}

TEST_F(Traffic, AtMissionSpeedZeroTheRootStopsAndNoLongerSettles) {
    gm->_carSpeed = 0.0f;
    // Scale and heading are pushed off their resting values, so that settling would show. They
    // must hold at speed 0 and return once the root drives again.
    root->transform().setLocalScale({2, 2, 2});
    root->transform().setLocalEulerAngles({0, 20, 0});
    const glm::vec3 at = root->transform().position();
    seconds(0.5);
    EXPECT_EQ(root->transform().position(), at);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(2.0f));
    EXPECT_NEAR(root->transform().localEulerAngles().y, 20.0f, 1e-3f);
    gm->_carSpeed = 150.0f;
    seconds(1.0);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1.0f)) << "its scale at the first frame";
    EXPECT_NEAR(lw::deltaAngle(root->transform().localEulerAngles().y, 0.0f), 0.0f, 0.01f);
}

TEST_F(Traffic, TrafficWaitsForThePlayerThenDrivesAtItsOwnSpeed) {
    BackGroundCars* far = trafficAhead(420.0f, 7.0f, 60.0f);
    const float start = z(far);
    seconds(0.4); // the player closes in at 150: still 360 away
    EXPECT_EQ(z(far), start);
    seconds(1.0);
    // At 60 a second, more than 30 units means it set off within the first half second, while the
    // player was still over 285 away. Less than 60 means it was not yet driving when that second
    // began.
    EXPECT_GT(z(far), start + 30.0f);
    EXPECT_LT(z(far), start + 60.0f);
    const float z1 = z(far);
    seconds(1.0);
    EXPECT_NEAR(z(far) - z1, 60.0f, 0.5f);
}

TEST_F(Traffic, AnythingRightInFrontFreezesATrafficCarEvenWhenHit) {
    lw::Object* block = ahead("driving/Obstacle", 60.0f, 7.0f);
    BackGroundCars* stuck = trafficAhead(56.0f, 7.0f, 60.0f); // 4 behind the block
    BackGroundCars* behind = trafficAhead(49.0f, 7.0f, 60.0f); // 7 behind that car's centre
    BackGroundCars* free = trafficAhead(50.0f, -7.0f, 60.0f);
    const float zs = z(stuck), zf = z(free);
    seconds(0.5);
    EXPECT_EQ(z(stuck), zs);
    EXPECT_GT(z(free), zf + 25.0f);
    EXPECT_EQ(z(behind), z(stuck) - 7.0f) << "it sees the rear of the stuck car within 5";
    // Even a knocked car stays put, without braking or spinning, while blocked.
    stuck->HitOnBackSide(150.0f);
    const glm::quat turned = stuck->transform().rotation();
    seconds(0.5);
    EXPECT_EQ(stuck->speed, 150.0f);
    EXPECT_EQ(stuck->transform().rotation(), turned);
    world->destroy(block);
    seconds(0.1);
    EXPECT_LT(stuck->speed, 150.0f) << "free again: it brakes";
}

TEST_F(Traffic, AHitTrafficCarSpinsToAStopWithItsVolumesOff) {
    BackGroundCars* traffic = trafficAhead(100.0f, 7.0f, 60.0f);
    traffic->HitOnBackSide(150.0f);
    for (const char* v : {"LeftSide", "RightSide", "BackSide"})
        EXPECT_FALSE(colliderOn(traffic->object().find(v))) << v;
    const float start = z(traffic);
    seconds(0.2);
    // Braking at 500 a second leaves 50 after 0.2 s and reaches zero after 0.3 s, some 22 units
    // on. The later check allows a speed below zero, because the last braking step can pass it.
    EXPECT_NEAR(traffic->speed, 150.0f - 500.0f * 0.2f, 1.0f);
    EXPECT_NEAR(lw::deltaAngle(0.0f, traffic->transform().eulerAngles().y), 6.0f, 0.5f) << "30 degrees a second";
    seconds(0.5);
    EXPECT_LE(traffic->speed, 0.0f);
    const glm::vec3 rest = traffic->transform().position();
    EXPECT_GT(rest.z, start + 15.0f);
    seconds(0.5);
    EXPECT_EQ(traffic->transform().position(), rest) << "and stands";
}

TEST_F(Traffic, ABodyColourForThisTrafficCarOnly) {
    BackGroundCars* a = trafficAhead(100.0f, 7.0f, 0.0f);
    BackGroundCars* b = trafficAhead(100.0f, -7.0f, 0.0f);
    // Both cars come from the same prefab, so writing to a material they share would colour `b` as
    // well.
    a->_color = lw::Color{1, 0, 0, 1};
    frame();
    EXPECT_EQ(a->_mat->materials[1].get().color, (lw::Color{1, 0, 0, 1}));
    EXPECT_NE(b->_mat->materials[1].get().color, (lw::Color{1, 0, 0, 1}));
}

TEST_F(Traffic, AKnockAwayPushesTheCarAsABody) {
    BackGroundCars* traffic = trafficAhead(100.0f, 7.0f, 60.0f);
    frame();
    // The values are read before another frame runs, so they are what the call itself set: the car
    // stops driving itself and physics carries it off toward +x.
    traffic->HitOnSide(2.0f);
    EXPECT_EQ(traffic->speed, 0.0f);
    EXPECT_TRUE(traffic->wasHit());
    auto* rb = traffic->get<lw::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_NEAR(rb->velocity().x, 80.0f, 1e-3f);
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.0f) << "pushed off its centre";
    const glm::vec3 at = traffic->transform().position();
    seconds(0.3);
    EXPECT_GT(traffic->transform().position().x, at.x + 10.0f);
}

TEST_F(Traffic, BusesWaitForThePlayerAndDoNotStopForAnything) {
    lw::Object* busObject = ahead("driving/Bus", 420.0f, -7.0f);
    ahead("driving/Obstacle", 430.0f, -7.0f); // right in front of it
    const float start = busObject->transform().position().z;
    seconds(0.3);
    EXPECT_EQ(busObject->transform().position().z, start);
    seconds(1.0);
    // The block stands 10 ahead of the bus, so a move of more than 20 takes the bus past it. A
    // traffic car would have frozen there.
    EXPECT_GT(busObject->transform().position().z, start + 20.0f) << "through the block";
    EXPECT_LT(busObject->transform().position().z, start + 50.0f);
}

TEST_F(Traffic, PoliceFollowAtTheMissionSpeedAndBrakeToAStopAfterAWin) {
    startDrive(2); // the getaway level with its police
    // The police list is empty until their first frame has run, so it must not be read straight
    // after startDrive.
    frames(2);
    ASSERT_GE(gm->_policeCars.size(), 1u) << "they sign up at their first frame";
    PoliceCar* police = gm->_policeCars[0].get();
    const float gap = carZ() - z(police);
    gm->_carSpeed = 250.0f; // a boost: the police keep up
    seconds(2.0);
    EXPECT_NEAR(carZ() - z(police), gap, 0.1f);
    gm->GameCompleted();
    seconds(2.05);
    ASSERT_TRUE(police->stopCar);
    EXPECT_EQ(gm->_carSpeed, 0.0f);
    lw::LogCapture log;
    const float braking = z(police);
    // The line is logged while a police car brakes and no longer once it stands, which the end of
    // the test checks after clearing the log.
    frame();
    EXPECT_TRUE(log.contains("[police] CAlling Stop"));
    const float v0 = police->currentSpeed();
    // The end camera plays the win in half-speed slow motion: 1 s here is 0.5 s of game time.
    ASSERT_FLOAT_EQ(world->timeScale(), 0.5f);
    seconds(1.0);
    EXPECT_NEAR(police->currentSpeed(), v0 - 75.0f, 1.0f) << "150 a second";
    // Together with the second before, this is 2 s of game time, enough to brake away a speed of
    // up to 300.
    seconds(3.0);
    EXPECT_LE(police->currentSpeed(), 0.0f);
    const float stopped = z(police);
    EXPECT_GT(stopped, braking);
    log.clear();
    seconds(1.0);
    EXPECT_EQ(z(police), stopped) << "and stands without rolling back";
    EXPECT_FALSE(log.contains("CAlling Stop"));
}

TEST_F(Traffic, PoliceStandStillAtMissionSpeedZero) {
    lw::Object* p = ahead("driving/PoliceCar", -30.0f);
    frame();
    gm->_carSpeed = 0.0f;
    const glm::vec3 at = p->transform().position();
    seconds(0.5);
    EXPECT_EQ(p->transform().position(), at);
}

TEST_F(Traffic, WheelsTurnAFixedAngleEveryFrame) {
    lw::Object* wheel = world->createObject("Wheel");
    // The speed is degrees per frame: three frames of different lengths give 30, and a frame at
    // time scale 0 still adds 10.
    wheel->add<Wheels>()->speed = 10.0f;
    frame(1.0f / 60.0f);
    frame(1.0f / 10.0f);
    frame(1.0f / 30.0f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().x, 30.0f, 1e-3f);
    world->setTimeScale(0.0f);
    frame();
    EXPECT_NEAR(wheel->transform().localEulerAngles().x, 40.0f, 1e-3f) << "not scaled by the frame time";
}

TEST_F(Traffic, AWalkerStandsOnTheGroundAndWalksWithTheSharedInputs) {
    lw::Object* walker = world->createObject("Walker");
    walker->transform().setPosition({30, 3, 0});
    walker->add<lw::CharacterController>();
    auto* legs = walker->add<CharacterMovement>();
    seconds(1.0);
    EXPECT_NEAR(walker->transform().position().y, 1.0f, 0.1f) << "fell to the ground (its capsule is 2 high)";
    EXPECT_NEAR(walker->transform().position().x, 30.0f, 1e-3f) << "no input: no step";
    // The inputs are static and shared by all walkers. The walker clears `jump` itself, but
    // `horizontal` stays set until the test resets it at the end; otherwise it would carry over
    // into later tests.
    CharacterMovement::horizontal = 1.0f;
    CharacterMovement::jump = true;
    seconds(0.2);
    EXPECT_FALSE(CharacterMovement::jump) << "taken once";
    EXPECT_GT(walker->transform().position().y, 1.5f) << "jumped";
    EXPECT_GT(walker->transform().position().x, 30.1f);
    EXPECT_GT(legs->velocity().y, -8.0f);
    CharacterMovement::horizontal = 0.0f;
}

} // namespace
} // namespace laneway_test
