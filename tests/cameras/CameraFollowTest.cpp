// The chase camera on a bare world: a car object moved by the test and a
// camera with CameraFollow, run through the frame loop.
#include "cameras/CameraFollow.h"
#include "cameras/CameraRotation.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace laneway_test {
namespace {

constexpr float dt = 1.0f / 60.0f;

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class Chase : public ::testing::Test {
protected:
    Chase() {
        car = world.createObject("Car");
        cam = world.createObject("Cam");
        follow = cam->add<CameraFollow>();
        follow->target = car;
        follow->distance = 25.0f;
        follow->yOffset = 10.0f;
        follow->lookatZ = 30.0f;
    }
    // Frames of `seconds`, the car driving `speed` a second along its heading first.
    void run(double seconds, float speed = 0.0f) {
        for (int i = 0, n = int(std::lround(seconds / double(dt))); i < n; ++i) {
            car->transform().translate({0, 0, speed * dt});
            world.frame(dt);
        }
    }
    // The camera looks along this unit direction toward `point`.
    void expectLooksAt(const glm::vec3& point, const char* what = "") const {
        expectNear(cam->transform().forward(), glm::normalize(point - cam->transform().position()), 1e-3f, what);
    }
    glm::vec3 camAt() const { return cam->transform().position(); }
    glm::vec3 carAt() const { return car->transform().position(); }

    lw::World world;
    lw::Object* car = nullptr;
    lw::Object* cam = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(Chase, AheadOfTheCarItHoldsBeyond200AndCreepsAlongTheCarsHeadingWithin) {
    struct Case {
        float carYaw;
        glm::vec3 camStart;
        glm::vec3 perSecond; // expected motion of the camera
    };
    const Case cases[] = {
        {0, {0, 6, 250}, {0, 0, 0}},   // more than 200 ahead: it only turns
        {0, {0, 6, 150}, {0, 0, 8}},   // within 200: 8 a second along the car's heading
        {90, {0, 6, 150}, {8, 0, 0}},  // the heading, not the camera's own axis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camStart.z);
        car->transform().setPosition({0, 0, 0});
        car->transform().setEulerAngles({0, c.carYaw, 0});
        cam->transform().setPosition(c.camStart);
        cam->transform().setEulerAngles({0, 0, 0});
        run(1.0);
        // (The camera's own turn is applied twice to the heading: as it turns to keep
        // the car in view, a sideways creep drifts a little.)
        expectNear(camAt(), c.camStart + c.perSecond, 0.5f);
        expectLooksAt(carAt());
    }
    EXPECT_FLOAT_EQ(follow->yOffset, 10.0f) << "no height step before the car has passed";
}

TEST_F(Chase, OnceTheCarHasPassedItSitsBehindAndAboveAndLooksAhead) {
    cam->transform().setPosition({0, 6, 60});
    run(0.2, 150.0f);
    EXPECT_GT(camAt().z, carAt().z) << "still waiting";
    expectLooksAt(carAt(), "watching the car come");
    run(0.6, 150.0f); // the car passes at about 0.4 s
    ASSERT_LT(camAt().z, carAt().z);
    // The heading swings from looking back to the car's within a fraction of a second.
    expectNear(camAt(), carAt() + glm::vec3(0, follow->yOffset, -25), 0.05f, "behind, at the height");
    expectLooksAt(carAt() + glm::vec3(0, 0, 30));
    run(0.5, 150.0f);
    expectNear(camAt(), carAt() + glm::vec3(0, follow->yOffset, -25), 0.05f, "and stays there");

    // Put ahead of the car again, the camera waits again instead of jumping behind it.
    car->transform().setEulerAngles({0, 0, 0});
    car->transform().setPosition(camAt() - glm::vec3(0, 0, 50));
    const glm::vec3 held = camAt();
    run(0.1);
    expectNear(camAt(), held + glm::vec3(0, 0, 0.8f), 0.3f);
    expectLooksAt(carAt());
}

TEST_F(Chase, TheHeightSinksTo8WhileGoFarAndRisesTo15Otherwise) {
    struct Case {
        float start;
        bool goFar;
        float afterOneFrame;
        float afterFifthOfASecond;
    };
    const float shrink = std::pow(1.0f - 0.5f * dt, 12.0f), grow = std::pow(1.0f + 0.5f * dt, 12.0f);
    const Case cases[] = {
        {20, false, 15, 15},                      // above the band: 15 at the first follow frame
        {5, true, 8, 8},                          // below it while low: 8 at once
        {10, true, 10 * (1 - 0.5f * dt), 10 * shrink}, // half of itself a second, down...
        {10, false, 10 * (1 + 0.5f * dt), 10 * grow},  // ...and up
        {14.99f, false, 14.99f * (1 + 0.5f * dt), 15}, // crosses the bound, then is pinned to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.goFar ? " low" : " high"));
        // One frame with the camera ahead (its first frame sets goFar), then the car passes.
        car->transform().setPosition({0, 0, 0});
        cam->transform().setPosition({0, 6, 10});
        world.frame(dt);
        follow->yOffset = c.start;
        follow->goFar = c.goFar;
        // The car passes with the camera already turned its way: the camera drops in behind it.
        cam->transform().setEulerAngles({0, 0, 0});
        car->transform().setPosition({0, 0, 20});
        world.frame(dt);
        EXPECT_NEAR(follow->yOffset, c.afterOneFrame, 1e-4f);
        run(0.2 - dt);
        EXPECT_NEAR(follow->yOffset, c.afterFifthOfASecond, 1e-3f);
        EXPECT_NEAR(camAt().y, carAt().y + follow->yOffset, 1e-3f);
    }
}

TEST_F(Chase, TheLowViewOfTheFirstFollowEndsTwoSecondsLaterOnceInTheCamerasLife) {
    cam->transform().setPosition({0, 6, 10});
    world.frame(dt);
    EXPECT_TRUE(follow->goFar) << "set at the first frame";
    EXPECT_TRUE(follow->firstTime);
    EXPECT_FALSE(follow->isInvoking("After")) << "not before the car has passed";
    car->transform().setPosition({0, 0, 20});
    world.frame(dt);
    EXPECT_FALSE(follow->firstTime);
    EXPECT_TRUE(follow->isInvoking("After"));
    run(1.95);
    EXPECT_TRUE(follow->goFar);
    run(0.1);
    EXPECT_FALSE(follow->goFar);
    // The car falls behind and passes again: no second call.
    car->transform().setPosition(camAt() - glm::vec3(0, 0, 40));
    run(0.1);
    car->transform().setPosition(camAt() + glm::vec3(0, 0, 40));
    follow->goFar = true;
    run(0.1);
    EXPECT_FALSE(follow->isInvoking("After"));
    run(3.0);
    EXPECT_TRUE(follow->goFar);
}

TEST_F(Chase, TheLookOnlyModeTurnsTowardTheTargetWithoutMoving) {
    follow->_cameraEffect = CameraFollowEffects::Effect2;
    cam->transform().setPosition({4, 3, -20});
    car->transform().setPosition({0, 1, 0});
    run(0.5);
    car->transform().setPosition({7, 1, 30});
    run(0.1);
    expectNear(camAt(), {4, 3, -20}, 1e-5f);
    expectLooksAt(carAt());
    EXPECT_FLOAT_EQ(follow->yOffset, 10.0f);
}

TEST_F(Chase, WithoutATargetTheCameraStaysAndSaysWhy) {
    lw::LogCapture log;
    follow->target = nullptr;
    cam->transform().setPosition({1, 2, 3});
    run(0.2);
    expectNear(camAt(), {1, 2, 3}, 0.0f);
    EXPECT_TRUE(log.contains("CameraFollow.target is not set"));
}

// ---- the band of CameraRotation ------------------------------------------------------

class Band : public ::testing::Test {
protected:
    // An object starting at `start` (Euler degrees) with the band on `axis`, after its first frame.
    CameraRotation* make(ConstraintAxis axis, const glm::vec3& start) {
        lw::Object* o = world.createObject("Banded");
        o->transform().setLocalEulerAngles(start);
        CameraRotation* r = o->add<CameraRotation>();
        r->axis = axis;
        r->min = -30.0f;
        r->max = 30.0f;
        world.frame(dt);
        return r;
    }
    static void expectAngles(CameraRotation* r, const glm::vec3& degrees) {
        EXPECT_LT(lw::angleBetween(r->transform().localRotation(), lw::quatFromEuler(degrees)), 0.01f)
            << "now " << r->transform().localEulerAngles().x << ", " << r->transform().localEulerAngles().y << ", "
            << r->transform().localEulerAngles().z;
    }
    lw::World world;
};

TEST_F(Band, APitchOutsideTheBandGoesBackToItsNearerEndAndLevelsYawAndRoll) {
    struct Case {
        glm::vec3 set;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{40, 15, 5}, {30, 0, 0}},
        {{-50, 15, 5}, {330, 0, 0}},
        {{20, 15, 5}, {20, 15, 5}}, // inside: left alone, yaw and roll kept
        {{-30, 0, 0}, {330, 0, 0}}, // on the edge
    };
    CameraRotation* r = make(ConstraintAxis::X, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.x);
        r->transform().setLocalEulerAngles(c.set);
        world.frame(dt);
        expectAngles(r, c.expected);
    }
}

TEST_F(Band, AYawBandKeepsTheYawOnTheBandsEndAndThePitch) {
    // Starting at yaw 90 the band is 60 .. 120.
    CameraRotation* r = make(ConstraintAxis::Y, {10, 90, 0});
    r->transform().setLocalEulerAngles({10, 150, 0});
    world.frame(dt);
    expectAngles(r, {10, 120, 0});
    r->transform().setLocalEulerAngles({10, 100, 0});
    world.frame(dt);
    expectAngles(r, {10, 100, 0});
}

} // namespace
} // namespace laneway_test
