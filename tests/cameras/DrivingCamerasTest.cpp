// The cameras of the game's driving scene through whole stretches of a
// mission: which camera the screen shows when, and what the chase camera,
// the crash view, the end camera, the shadow and the boost trail do there.
#include "driving/DrivingWorld.h"

#include "cameras/IntroCamAnimation.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/TrailRibbon.h"

namespace laneway_test {
namespace {

// Each test lets the driving scene run for simulated seconds, then judges a camera by what it
// would show: which one is on top, and at which pixel it puts the car or a point on the road.
// startDrive sets up a drive, and the time that passes in one step carries over into the next, so
// the waits within a test add up. Pixel y grows upwards from the bottom edge, and the car drives
// towards larger z, so a smaller z means behind it.
constexpr float W = 800, H = 1280; // the portrait screen of the drives

class DrivingCameras : public DrivingWorld {
protected:
    lw::Camera* onScreen() const { return lw::Camera::onTop(*world); }
    // An empty reference gives nullptr instead of being followed, so a missing camera shows up in
    // the caller's ASSERT_NE rather than as a crash.
    lw::Camera* cameraOf(const lw::ObjectRef& o) const {
        return o ? o->getInChildren<lw::Camera>(true) : nullptr;
    }
    // Where a world point lands on the screen of a camera; z < 0 behind it.
    static glm::vec3 seenBy(const lw::Camera* cam, const glm::vec3& p) { return cam->worldToScreenPoint(p, W, H); }
    // The depth has to be checked as well as the pixels, since a point behind the camera can still
    // project to an x and y inside the screen. Points right on an edge count as seen.
    static bool onTheScreen(const glm::vec3& s) { return s.z > 0 && s.x >= 0 && s.x <= W && s.y >= 0 && s.y <= H; }
    glm::vec3 carAt() const { return body->transform().position(); }
    glm::vec3 camAt() const { return chaseCamera()->transform().position(); }
};

TEST_F(DrivingCameras, TheThemesIntroCameraShowsTheCarForFourSecondsThenTheChaseCameraTakesOver) {
    for (int theme = 1; theme <= 3; ++theme) {
        SCOPED_TRACE(theme);
        startDrive(theme);
        // Themes count from 1 and introCam from 0, so theme 2 uses entry 1. Entries 3 and 4 of the
        // same array serve the crash view and the confetti.
        lw::Camera* intro = cameraOf(gm->introCam[size_t(theme - 1)]);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(onScreen(), intro);
        const double start = world->clock().time;
        for (double at : {0.5, 2.0}) {
            // Waits up to a time measured from the start, not for a fixed stretch: the second pass
            // runs about 1.5 s, from 0.5 to 2.0.
            seconds(start + at - world->clock().time);
            EXPECT_TRUE(onTheScreen(seenBy(intro, carAt()))) << "the car in the intro at " << at << " s";
        }
        seconds(1.85);
        EXPECT_EQ(onScreen(), intro) << "still flying at 3.9 s";
        // 2.0 + 1.85 + 0.2 is 4.05 s, so this check and the one before it lie on either side of
        // the change at 4 s.
        seconds(0.2);
        lw::Camera* chase = chaseCamera()->get<lw::Camera>();
        EXPECT_EQ(onScreen(), chase);
        EXPECT_GT(camAt().z, carAt().z) << "the chase camera still waits ahead, watching the car come";
        EXPECT_TRUE(onTheScreen(seenBy(chase, carAt())));
        // The car passes it about half a second later; it follows from then on.
        seconds(1.95);
        EXPECT_LT(camAt().z, carAt().z);
        EXPECT_NEAR(glm::distance(camAt(), carAt() + glm::vec3(0, 15, -25)), 0.0f, 0.2f)
            << "25 behind, risen to 15 above";
    }
}

TEST_F(DrivingCameras, TheChaseViewShowsTheCarLowOnThePortraitScreenAndTheRoadFarAhead) {
    startDrive(1);
    seconds(8.0);
    const lw::Camera* chase = onScreen();
    ASSERT_EQ(chase, chaseCamera()->get<lw::Camera>());
    const glm::vec3 car = seenBy(chase, carAt());
    EXPECT_NEAR(car.x, W / 2, 1.0f) << "centred";
    // With H at 1280 the car must land between 192 and 576 pixels above the bottom edge.
    EXPECT_GT(car.y, H * 0.15f) << "clear of the bottom edge";
    EXPECT_LT(car.y, H * 0.45f) << "in the lower part, with the road above it";
    for (float lane : {-7.0f, 0.0f, 7.0f}) {
        for (float ahead : {30.0f, 150.0f, 400.0f}) {
            const glm::vec3 road = seenBy(chase, {lane, 0.0f, carAt().z + ahead});
            EXPECT_TRUE(onTheScreen(road)) << "lane " << lane << ", " << ahead << " ahead";
            EXPECT_GT(road.y, car.y) << "further up the screen than the car";
        }
    }
    EXPECT_TRUE(onTheScreen(seenBy(chase, carAt() + glm::vec3(0, 0, -3)))) << "the car's tail is in view";
}

TEST_F(DrivingCameras, ABoostLowersTheChaseCameraAndLaysTheTrailFromTheCarsTail) {
    startDrive(1, 1, false);
    steerable();
    seconds(1.0);
    // The heights below hold for the camera that follows, so the test stops here if it is still
    // waiting ahead of the car.
    ASSERT_LT(camAt().z, carAt().z);
    // The fuel has to be there before the call, because BoostToTheCar does nothing without it. 100
    // units at 20 a second last 5 s.
    car->boostValue += 100.0f;
    car->BoostToTheCar();
    seconds(2.0);
    EXPECT_NEAR(camAt().y - carAt().y, 8.0f, 0.01f) << "low while the boost runs";
    auto* trail = gm->_tailRenderParent->get<lw::TrailRibbon>();
    ASSERT_TRUE(trail && trail->isActiveAndEnabled());
    // With fewer than two points the front and the back would be the same point, and the length
    // checks below would say nothing.
    ASSERT_GE(trail->points().size(), 2u);
    EXPECT_NEAR(glm::distance(trail->points()[0].position, carAt() + glm::vec3(0, 0.45f, -2.4f)), 0.0f, 0.01f);
    EXPECT_GT(trail->points().back().position.z, carAt().z - 150.0f) << "a short tail behind the car";
    EXPECT_LT(trail->points().back().position.z, carAt().z - 10.0f);
    seconds(4.5); // the fuel runs out at 5 s; the height climbs back by half of itself a second
    EXPECT_FALSE(gm->_tailRenderParent->activeInScene());
    // 2.0 + 4.5 is 6.5 s after the boost began, which leaves 1.5 s for the climb from 8 back to
    // 15.
    EXPECT_NEAR(camAt().y - carAt().y, 15.0f, 0.01f);
}

TEST_F(DrivingCameras, TheShadowStaysUnderTheCarThroughALaneChange) {
    startDrive(1, 1, false);
    steerable();
    lw::Object* shadow = find("Player/CarShadow");
    ASSERT_NE(shadow, nullptr);
    swipeLeft();
    for (int i = 0; i < 40; ++i) {
        frame();
        // Checked after each of the 40 frames, so a shadow that trails the car by a frame during
        // the change fails here even if it catches up by the end.
        EXPECT_NEAR(glm::distance(shadow->transform().position(), carAt() + glm::vec3(0, 0.04f, 0)), 0.0f, 1e-3f);
    }
    // Shows that the lane change really took place; the loop above would also pass with a car that
    // stayed in the middle.
    EXPECT_NEAR(shadow->transform().position().x, -7.0f, 0.3f);
}

TEST_F(DrivingCameras, ACrashShowsTheCrashViewUntilTheFailPage) {
    startDrive(1, 1, false);
    steerable();
    ahead("driving/Obstacle", 20.0f);
    seconds(0.2);
    ASSERT_EQ(gm->_status, gameStatus::failed);
    lw::Camera* crash = cameraOf(gm->introCam[3]);
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(onScreen(), crash);
    // Kept from before the wait, to measure how far the camera has moved a second later.
    const glm::vec3 lensAt = crash->transform().position();
    seconds(1.0);
    const glm::vec3 onCar = seenBy(crash, carAt());
    EXPECT_NEAR(onCar.x, W / 2, 1.0f) << "it watches the car";
    EXPECT_NEAR(onCar.y, H / 2, 1.0f);
    EXPECT_GT(glm::distance(crash->transform().position(), lensAt), 0.5f) << "and circles it slowly";
    seconds(1.6); // the fail page, 0.5 s of game time in slow motion after the crash
    EXPECT_TRUE(active("Hud/MissionFail"));
    EXPECT_EQ(onScreen(), chaseCamera()->get<lw::Camera>());
}

TEST_F(DrivingCameras, AWinShowsTheEndCameraInHalfSpeedSlowMotionAndTheConfetti) {
    startDrive(1, 1, false);
    steerable();
    gm->GameCompleted();
    seconds(2.05);
    // The status is asserted first, because the checks that follow only mean something once the
    // win step has been reached.
    ASSERT_EQ(gm->_status, gameStatus::completed);
    lw::Object* end = gm->levelWinCamera.get();
    EXPECT_EQ(onScreen(), end->get<lw::Camera>());
    EXPECT_EQ(end->parent(), nullptr) << "it left the moving root";
    EXPECT_FLOAT_EQ(world->timeScale(), 0.5f);
    const glm::vec3 onCar = seenBy(onScreen(), carAt());
    EXPECT_NEAR(onCar.x, W / 2, 1.0f);
    EXPECT_NEAR(onCar.y, H / 2, 1.0f);
    auto* confetti = gm->introCam[4]->get<lw::ParticleBurst>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->playing()) << "played as the win step switches it on";
}

} // namespace
} // namespace laneway_test
