// The player car's lanes, jumps, rolls, boost and camera nudges, on the
// driving scene's own car over a bare road.
#include "driving/DrivingWorld.h"

#include "driving/BackGroundCars.h"

namespace laneway_test {
namespace {

// The tests call the car's moves directly and let frames pass. targetPos changes at once with a
// call, while the body's position and angles follow over the next frames, so the two are checked
// separately. A drive starts in the middle lane at x 0, with the others at -7 and 7, and tests
// that go through a table of cases start a new drive for each. Several timings build on each
// other: steering comes back half a second after take-off, the car stays up for 1 s or 1.5 s, and
// boost fuel burns at 20 a second.
class Car : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        startDrive(1, 1, false);
        steerable();
    }
    float height() const { return body->transform().localPosition().y; }
    float laneX() const { return body->transform().localPosition().x; }
    glm::vec3 angles() const { return body->transform().localEulerAngles(); }
    // Signed angle in (-180, 180].
    static float signedAngle(float a) { return a > 180.0f ? a - 360.0f : a; }
    // A turn to the left comes out negative: 342 degrees reads as -18.
    float yaw() const { return signedAngle(angles().y); }
    // Seconds from now until the body starts coming down, and the height it held.
    double holdTime(float* peak) {
        double t = 0;
        *peak = height();
        // Bounded, so that a car that never comes down returns -1 and fails the caller's check
        // instead of hanging the test.
        for (int i = 0; i < 600; ++i) {
            frame();
            t += dt;
            // The small margin keeps rounding at the top from passing for a descent. On return
            // peak still has the height of the frame before.
            if (height() < *peak - 1e-4f) return t;
            *peak = height();
        }
        return -1;
    }
};

TEST_F(Car, LaneSwipesStepOneLaneAndStopAtTheEdges) {
    car->RightMove();
    EXPECT_EQ(car->targetPos().x, 7.0f);
    car->RightMove();
    EXPECT_EQ(car->targetPos().x, 7.0f) << "the right lane is the last";
    car->LeftMove();
    EXPECT_EQ(car->targetPos().x, 0.0f);
    car->LeftMove();
    EXPECT_EQ(car->targetPos().x, -7.0f);
    seconds(1.5);
    EXPECT_NEAR(laneX(), -7.0f, 0.01f) << "the body settles in the lane";
    EXPECT_NEAR(yaw(), 0.0f, 0.5f) << "and straightens";
    // In the left lane a left swipe keeps the lane but still turns the car for 0.2 s.
    car->LeftMove();
    EXPECT_EQ(car->targetPos().x, -7.0f);
    seconds(0.15);
    // 0.15 s lies inside the 0.2 s turn, and the target above has not moved, so this yaw comes
    // from the swipe alone.
    EXPECT_LT(yaw(), -12.0f);
    seconds(0.5);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
}

TEST_F(Car, LaneSwipesAreRefused) {
    struct Case {
        const char* why;
        std::function<void()> set;
        bool left, right;
    };
    // A prompt for one side lets through just the swipe to that side, and the jump prompt refuses
    // both.
    const Case cases[] = {
        {"animating", [&] { car->_state = CarState::animating; }, false, false},
        {"left prompt showing", [&] { car->tutoLeftisPlaying = true; }, true, false},
        {"right prompt showing", [&] { car->tutoRightisPlaying = true; }, false, true},
        {"jump prompt showing", [&] { car->tutoJumpisPlaying = true; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        startDrive(1, 1, false);
        steerable();
        c.set();
        car->LeftMove();
        EXPECT_EQ(car->targetPos().x, c.left ? -7.0f : 0.0f);
        car->RightMove();
        // Builds on the left swipe before it: if only left is taken the car stays at -7, if only
        // right is taken it goes to 7, and if neither is it stays at 0.
        EXPECT_EQ(car->targetPos().x, c.left ? (c.right ? 0.0f : -7.0f) : (c.right ? 7.0f : 0.0f));
    }
}

TEST_F(Car, ObstaclesAndTrafficBesideTheCarBlockThatSide) {
    // The track templates on the layers content/layers.json gives them, right beside a car that holds still.
    component<MoveObject>("Player")->setEnabled(false);
    frame();
    const float z = carZ();
    ASSERT_TRUE(spawn("driving/Obstacle", {-7, 0, z}));
    lw::Object* traffic = spawn("driving/TrafficCar", {7, 0, z});
    // At its own speed the traffic car would drive away from the car, which is held still.
    traffic->get<BackGroundCars>()->speed = 0.0f;
    frame();
    // leftSideFree and rightSideFree read true while something blocks that side, and false when
    // the lane is open.
    EXPECT_TRUE(car->leftSideFree) << "the block beside the car";
    EXPECT_TRUE(car->rightSideFree) << "the traffic car beside the car";
    car->LeftMove();
    car->RightMove();
    EXPECT_EQ(car->targetPos().x, 0.0f) << "neither lane change is taken";
    // Further on, a ramp and a boost beside the car leave the lanes open.
    root->transform().setPosition({0, 0, z + 40});
    spawn("driving/Ramp", {7, 0, z + 40});
    spawn("driving/Boost", {-7, 0, z + 40});
    frame();
    EXPECT_FALSE(car->leftSideFree);
    EXPECT_FALSE(car->rightSideFree);
    car->RightMove();
    EXPECT_EQ(car->targetPos().x, 7.0f);
}

TEST_F(Car, JumpHeightAndHoldDependOnAnUpSwipe) {
    struct Case {
        const char* why;
        double upSwipeBefore; // seconds before take-off; < 0: none
        double upSwipeAfter;  // seconds after take-off; < 0: none
        float height;
        double hold;
    };
    // An up swipe counts for about a second before the ramp and then raises the jump from 10 to
    // 15; made in the air it leaves the height alone and adds half a second at the top.
    const Case cases[] = {
        {"plain jump", -1, -1, 10.0f, 1.0},
        {"up swipe 0.8 s before the ramp", 0.8, -1, 15.0f, 1.0},
        {"up swipe 0.5 s after take-off", -1, 0.5, 10.0f, 1.5},
        {"up swipe 1.1 s before: already forgotten", 1.1, -1, 10.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        startDrive(1, 1, false);
        steerable();
        if (c.upSwipeBefore >= 0) {
            car->UpSwipe();
            seconds(c.upSwipeBefore);
        }
        car->JumpCar();
        EXPECT_EQ(car->_state, CarState::flying);
        double t = 0;
        if (c.upSwipeAfter >= 0) {
            seconds(c.upSwipeAfter);
            // holdTime counts from its own call, so the part of the flight already spent here is
            // added to it below: 0.5 + about 1.0 gives 1.5.
            t = c.upSwipeAfter;
            car->UpSwipe();
        }
        EXPECT_EQ(car->targetPos().y, c.height);
        float peak = 0.0f;
        const double held = t + holdTime(&peak);
        EXPECT_NEAR(held, c.hold, 0.03);
        // The target height was checked right after the swipe; this shows that the body really
        // climbed there.
        EXPECT_GT(peak, c.height - 0.5f) << "it was up there";
        seconds(1.5);
        EXPECT_NEAR(height(), 0.0f, 0.05f) << "and lands";
        EXPECT_EQ(car->_state, CarState::normal);
    }
}

TEST_F(Car, JumpPitchesTheNoseUpThenLevelsOffAndFreesSteeringAfterHalfASecond) {
    car->JumpCar();
    frames(3);
    EXPECT_LT(signedAngle(angles().x), -15.0f) << "take-off pitch";
    seconds(0.4);
    // Three frames and 0.4 s are still short of the half second, and the next 0.1 s goes past it.
    EXPECT_EQ(car->_state, CarState::flying);
    seconds(0.1);
    EXPECT_EQ(car->_state, CarState::normal);
    seconds(2.0);
    EXPECT_NEAR(signedAngle(angles().x), 0.0f, 0.5f);
    // A ramp met while animating (after a failure) still throws the car.
    car->_state = CarState::animating;
    car->JumpCar();
    // Lane swipes are refused in this state, but a jump is not.
    EXPECT_EQ(car->_state, CarState::flying);
    seconds(0.55);
    EXPECT_EQ(car->_state, CarState::normal);
}

TEST_F(Car, ALaneSwipeInTheAirRollsTheCarAndKeepsItUpLonger) {
    car->JumpCar();
    seconds(0.1);
    // In the air one call does three things: it changes the lane, starts a roll and counts as an
    // up swipe, which is what lengthens the flight.
    car->LeftMove();
    EXPECT_EQ(car->targetPos().x, -7.0f);
    EXPECT_TRUE(car->rotateLeft);
    EXPECT_TRUE(car->upSwiped);
    seconds(0.5);
    EXPECT_NEAR(car->rollAngle(), 180.0f, 8.0f) << "360 degrees a second";
    seconds(0.55);
    // 1.05 s at 360 degrees a second would be 378, so the roll has reached its full turn and gone
    // back to 0.
    EXPECT_FALSE(car->rotateLeft) << "one full roll";
    EXPECT_EQ(car->rollAngle(), 0.0f);
    // 1.15 s after take-off a plain jump would already be coming down. The last 0.5 s brings it to
    // 1.65 s, past the longer hold of 1.5 s.
    EXPECT_TRUE(car->airborne()) << "the swipe made the first second end with upSwiped set";
    seconds(0.5);
    EXPECT_FALSE(car->airborne());
}

TEST_F(Car, ARollTheOtherWayReplacesTheRunningOne) {
    car->JumpCar();
    car->LeftMove();
    seconds(0.3);
    const float before = car->rollAngle(); // about 108 degrees to the left
    car->RightMove();
    EXPECT_FALSE(car->rotateLeft);
    EXPECT_TRUE(car->rotateRight);
    EXPECT_EQ(car->targetPos().x, 0.0f);
    // The attitude carries over, counted the other way.
    EXPECT_NEAR(car->rollAngle(), before - 360.0f, 0.01f);
    frame();
    EXPECT_LT(car->rollAngle(), before - 360.0f) << "it turns, it does not freeze";
    // From -252 to -360 there are 108 degrees left, which take 0.3 s.
    seconds(0.35);
    EXPECT_FALSE(car->rotateRight) << "and lands upright";
    EXPECT_EQ(car->rollAngle(), 0.0f);
    EXPECT_NEAR(signedAngle(angles().z), 0.0f, 0.01f);
}

TEST_F(Car, BoostAddsSpeedOnceAndBurnsItsFuelInFiveSeconds) {
    lw::Object* tail = gm->_tailRenderParent.get();
    const float cruise = gm->_carSpeed;
    car->BoostToTheCar();
    EXPECT_EQ(car->_state, CarState::normal) << "no fuel, no boost";
    car->boostValue += 100.0f;
    car->BoostToTheCar();
    EXPECT_FLOAT_EQ(gm->_carSpeed, cruise + 100.0f);
    EXPECT_EQ(car->_state, CarState::boost);
    EXPECT_TRUE(car->leftParticle->activeSelf());
    EXPECT_TRUE(car->rightParticle->activeSelf());
    EXPECT_TRUE(tail->activeSelf());
    EXPECT_TRUE(chaseCamera()->goFar);
    // A second pick-up during the boost: fuel, no speed.
    car->boostValue += 100.0f;
    // Taken during the running boost, so it already includes the first 100.
    const float speed = gm->_carSpeed;
    car->BoostToTheCar();
    EXPECT_FLOAT_EQ(gm->_carSpeed, speed);
    seconds(9.9); // 200 fuel at 20 a second
    // 9.9 s burn 198 of the 200 units; the next 0.15 s use up the rest.
    EXPECT_EQ(car->_state, CarState::boost);
    EXPECT_GT(car->boostValue, 0.0f);
    seconds(0.15);
    EXPECT_EQ(car->_state, CarState::normal);
    EXPECT_EQ(car->boostValue, 0.0f);
    EXPECT_FALSE(car->leftParticle->activeSelf());
    EXPECT_FALSE(tail->activeSelf());
    EXPECT_FALSE(chaseCamera()->goFar);
}

TEST_F(Car, ABoostPickedUpInTheAirEndsAsNormalButKeepsItsEffects) {
    car->JumpCar();
    car->boostValue = 100.0f;
    car->BoostToTheCar();
    EXPECT_EQ(car->_state, CarState::boost);
    seconds(0.55);
    EXPECT_EQ(car->_state, CarState::normal) << "the jump's end wins";
    // Only about 11 of the 100 units are burnt by now, so the particles stay on although the state
    // is normal again.
    EXPECT_TRUE(car->leftParticle->activeSelf());
    const float speed = gm->_carSpeed;
    car->boostValue += 100.0f;
    car->BoostToTheCar();
    EXPECT_NEAR(gm->_carSpeed, speed + 100.0f, 0.01f) << "not the boost state: the speed comes again";
}

TEST_F(Car, TheChaseCameraHoldsAt25AndBacksOffAfterEachLanding) {
    CameraFollow* cam = chaseCamera();
    cam->distance = 30.0f;
    seconds(0.25);
    EXPECT_NEAR(cam->distance, 27.5f, 0.2f) << "closes in at 10 a second";
    seconds(0.5);
    // Half a second more at 10 a second would lead to about 22.5, so this shows that the distance
    // stops at 25.
    EXPECT_FLOAT_EQ(cam->distance, 25.0f);
    car->JumpCar();
    seconds(1.05);
    EXPECT_GT(cam->distance, 25.0f) << "pushed back after the landing";
    const float pushed = cam->distance;
    // The push after a landing has to stay below 5 units, 50 * 0.1.
    EXPECT_LT(pushed, 25.0f + 50.0f * 0.1f);
    seconds(0.6);
    EXPECT_LT(cam->distance, pushed) << "and comes back in";
}

TEST_F(Car, NothingBelowOrTimeStoppedLeavesThePostureAlone) {
    car->RightMove();
    world->setTimeScale(0.0f);
    frames(10);
    // The lane change has been asked for, but with time stopped the body must not start towards
    // it.
    EXPECT_EQ(laneX(), 0.0f);
    world->setTimeScale(1.0f);
    // Off the end of the road: nothing below the car.
    root->transform().setPosition({0, 0, -100});
    frames(10);
    EXPECT_EQ(laneX(), 0.0f);
    car->boostValue = 50.0f;
    frames(30);
    // 30 frames are half a second, and 20 a second takes 10 of the 50 units.
    EXPECT_NEAR(car->boostValue, 40.0f, 0.1f) << "the fuel still burns";
    root->transform().setPosition({0, 0, 100});
    frames(30);
    // The swipe from the start of the test was kept all along: back over the road, the body sets
    // off for the lane at 7 without a new one.
    EXPECT_GT(laneX(), 5.0f);
}

} // namespace
} // namespace laneway_test
