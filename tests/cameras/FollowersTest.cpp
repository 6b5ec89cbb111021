// The intro and end cameras and the small followers, on a bare world with a
// car (the car controller's active one) that the test places.
#include "cameras/IntroCamAnimation.h"
#include "cameras/RotateSelf.h"
#include "cameras/ShadowFollow.h"
#include "cameras/TailRendererFollow.h"
#include "cameras/Temp.h"
#include "cameras/Temp1.h"
#include "driving/CarController.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace laneway_test {
namespace {

// The tests put one follower at a time on an object in an empty world, step the world by hand and
// compare the object's transform with a place worked out from its target or parent. The fixture's
// car is what the cameras watch; ShadowFollow, TailRendererFollow and Temp are handed their target
// through a field. Time passes only inside world.frame, so a result per second is the sum of 60
// steps of this length. The time scale belongs to the world, so a test that changes it affects the
// steps that follow.
constexpr float dt = 1.0f / 60.0f;

// The tolerance applies to each axis by itself, not to the distance, and a failure shows which
// axis is off.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class Followers : public ::testing::Test {
protected:
    Followers() {
        car = world.createObject("Car");
        car->add<CarController>();
        // Away from the origin on two axes, so a follower that ignores where the car is cannot
        // pass by chance.
        car->transform().setPosition({3, 0, 100});
    }
    void run(double seconds) {
        // Rounded, not cut off: dt as a float is slightly more than a sixtieth, so 1.0 / dt comes
        // out a hair below 60 and plain truncation would run 59 frames.
        for (int i = 0, n = int(std::lround(seconds / double(dt))); i < n; ++i) world.frame(dt);
    }
    void expectLooksAtCar(lw::Object* o) const {
        // The object must not stand exactly on the car, as a zero vector has no direction to
        // normalize.
        const glm::vec3 toCar = glm::normalize(car->transform().position() - o->transform().position());
        expectNear(o->transform().forward(), toCar, 1e-3f, o->name() + " looks at the car");
    }

    lw::World world;
    lw::Object* car = nullptr;
};

TEST_F(Followers, AnIntroCameraFliesAlongItsParentAtItsSpeedPerSecondOfGameTime) {
    struct Case {
        bool side, fromUp;
        float timeScale;
        glm::vec3 perRealSecond; // in the parent's axes
    };
    // With _val at 10, side picks x instead of z for that speed, and fromUp adds 20 up and 310
    // along z whatever side says. The last row runs at half time: (10 + 310) / 2 is 160 along z.
    const Case cases[] = {
        {false, false, 1.0f, {0, 0, 10}},
        {true, false, 1.0f, {10, 0, 0}},
        {false, true, 1.0f, {0, 20, 320}}, // 10 along z, 20 up and 310 on
        {true, true, 1.0f, {10, 20, 310}},
        {false, true, 0.5f, {0, 10, 160}}, // game time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side ? "side " : "") + (c.fromUp ? "fromUp " : "") + std::to_string(c.timeScale));
        lw::Object* rig = world.createObject("Rig");
        rig->transform().setPosition({0, 0, -50});
        // After this quarter turn a flight along the world's z would show up as local x, so the
        // two kinds of axes cannot be confused.
        rig->transform().setEulerAngles({0, 90, 0}); // the parent's axes are not the world's
        lw::Object* cam = world.createObject("Intro", rig);
        cam->transform().setLocalPosition({1, 2, 3});
        cam->transform().setLocalEulerAngles({10, 170, 0});
        auto* intro = cam->add<IntroCamAnimation>();
        intro->_val = 10.0f;
        intro->side = c.side;
        intro->fromUp = c.fromUp;
        // Run before the starting point is taken, so that whatever the component does on its first
        // frame stays out of the measured second.
        world.frame(dt); // its first frame
        world.setTimeScale(c.timeScale);
        const glm::vec3 from = cam->transform().localPosition();
        run(1.0);
        // Put back at once, or the half speed of one case would slow the next.
        world.setTimeScale(1.0f);
        // At 10 a second one frame covers about 0.17, so with 0.05 allowed even a single frame too
        // many or too few fails.
        expectNear(cam->transform().localPosition() - from, c.perRealSecond, 0.05f);
        EXPECT_EQ(cam->parent(), rig);
        if (c.fromUp)
            expectLooksAtCar(cam);
        else
            EXPECT_LT(lw::angleBetween(cam->transform().localRotation(), lw::quatFromEuler({10, 170, 0})), 1e-3f)
                << "keeps its rotation";
        world.destroy(rig);
        world.frame(dt);
    }
}

TEST_F(Followers, AnEndCameraLeavesItsParentWhereItStandsSlowsTheGameAndWatchesTheCar) {
    lw::Object* root = world.createObject("Root");
    root->transform().setPosition({0, 0, 200});
    root->transform().setEulerAngles({0, 30, 0});
    lw::Object* cam = world.createObject("End", root);
    cam->transform().setLocalPosition({9, 5, 16});
    auto* end = cam->add<IntroCamAnimation>();
    // endCam has to win over the two settings below, which would make an ordinary intro camera fly
    // off.
    end->endCam = true;
    end->_val = 50.0f; // no flight for an end camera
    end->fromUp = true;
    // The world position, read while the camera still has its parent; a local one would change its
    // meaning when the camera is detached.
    const glm::vec3 placed = cam->transform().position();
    world.frame(dt);
    EXPECT_EQ(cam->parent(), nullptr);
    expectNear(cam->transform().position(), placed, 1e-3f, "where it stood");
    EXPECT_FLOAT_EQ(world.timeScale(), 0.5f);
    root->transform().translate({0, 0, 40}); // the root moving on leaves it behind
    // Moving the car makes the camera turn again, so aiming once at the first frame is not enough
    // to pass.
    car->transform().setPosition({-4, 1, 230});
    run(0.5);
    expectNear(cam->transform().position(), placed, 1e-3f, "no flight");
    expectLooksAtCar(cam);
    // The slow motion is set once, at its first frame: another Part may end it.
    world.setTimeScale(1.0f);
    run(0.2);
    // 12 frames have gone by since the scale was set to 1, so a camera that set its slow motion
    // each frame would have brought back 0.5.
    EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
}

TEST_F(Followers, AShadowFollowsItsTargetsPositionAndHeadingButNotItsTilt) {
    lw::Object* root = world.createObject("Root");
    // With the root away from the origin, mixing up local and world positions gives a visible
    // error of 50.
    root->transform().setPosition({0, 0, 50});
    lw::Object* body = world.createObject("Body", root);
    lw::Object* shadow = world.createObject("Shadow", root);
    auto* follow = shadow->add<ShadowFollow>();
    follow->_target = body;
    follow->y = 0.05f;
    follow->z = -0.5f;
    struct Case {
        glm::vec3 position, angles; // the body's, local to the root
    };
    const Case cases[] = {
        {{-7, 0, 0}, {0, 342, 0}},
        {{7, 12, 0}, {340, 18, 90}}, // in the air, pitched and rolled
    };
    for (const Case& c : cases) {
        body->transform().setLocalPosition(c.position);
        body->transform().setLocalEulerAngles(c.angles);
        world.frame(dt);
        // The offset is not turned with the body: at a heading of 18 degrees a turned -0.5 would
        // shift the shadow about 0.15 sideways, far beyond the tolerance.
        expectNear(shadow->transform().position(), body->transform().position() + glm::vec3(0, 0.05f, -0.5f), 1e-4f);
        // Compared as the angle between two rotations, since one rotation can be written as
        // different Euler angles.
        EXPECT_LT(lw::angleBetween(shadow->transform().localRotation(), lw::quatFromEuler({0, c.angles.y, 0})), 0.01f)
            << "the heading only";
    }
}

TEST_F(Followers, TheTrailKeepsHalfAUnitAboveAnd37AheadOfItsTarget) {
    lw::Object* trail = world.createObject("Trail");
    trail->add<TailRendererFollow>()->target = car;
    for (const glm::vec3 at : {glm::vec3(-7, 0, 10), glm::vec3(0, 10, 400)}) {
        car->transform().setPosition(at);
        world.frame(dt);
        // One frame has to be enough even after a jump of 390 units, so the trail must not ease
        // towards its place. It takes over the car's height too.
        expectNear(trail->transform().position(), at + glm::vec3(0, 0.5f, 37), 1e-4f);
    }
}

TEST_F(Followers, TheOrbitFollowerSwingsRoundBehindItsTargetAndFacesIt) {
    lw::Object* cam = world.createObject("Orbit");
    auto* orbit = cam->add<Temp>();
    orbit->target = car;
    orbit->distance = 12.0f;
    // The car now faces +x, so behind it is -x, and the camera should end at (-12, 0, 0) from it.
    car->transform().setEulerAngles({0, 90, 0});
    run(0.3);
    const glm::vec3 early = cam->transform().position() - car->transform().position();
    // Holding the distance on the way means that it moves on a circle; a straight line to the end
    // point would cut inside it.
    EXPECT_NEAR(glm::length(early), 12.0f, 1e-3f) << "always at the distance";
    EXPECT_LT(early.x, -1.0f) << "on its way round";
    EXPECT_GT(early.x, -11.5f) << "not there at once";
    run(2.0);
    expectNear(cam->transform().position(), car->transform().position() + glm::vec3(-12, 0, 0), 0.01f, "behind");
    expectLooksAtCar(cam);
}

TEST_F(Followers, RotateSelfSpinsInPlaceAndCarriesItsChildrenRound) {
    lw::Object* rig = world.createObject("Rig");
    rig->transform().setPosition({2, 0, 2});
    rig->add<RotateSelf>()->speed = 90.0f;
    lw::Object* lens = world.createObject("Lens", rig);
    lens->transform().setLocalPosition({0, 3, 5});
    run(1.0);
    expectNear(rig->transform().position(), {2, 0, 2}, 1e-4f);
    // 60 frames of 1.5 degrees each.
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90.0f, 0.01f);
    expectNear(lens->transform().position(), {7, 3, 2}, 1e-3f, "a quarter turn about the rig");
}

TEST_F(Followers, TheCentreLinePusherMovesOneUnitAFrameOnlyStrictlyInsideOneOfTheCentre) {
    // Both limits themselves stay out, so 1 and -1 must not move while 0.99 and -0.99 do.
    const float xs[] = {1.0f, 0.99f, 0.0f, -0.99f, -1.0f, 3.0f};
    for (float x : xs) {
        SCOPED_TRACE(x);
        lw::Object* o = world.createObject("Pushed");
        o->add<Temp1>();
        o->transform().setPosition({x, 0, 5});
        world.frame(dt);
        // Two frames of very different length make 5 + 1 + 1 = 7. A move of one unit per second
        // would only reach about 5.32.
        world.frame(0.3f); // per frame, whatever its length
        const bool inside = x > -1.0f && x < 1.0f;
        EXPECT_FLOAT_EQ(o->transform().position().z, inside ? 7.0f : 5.0f);
        world.destroy(o);
    }
}

} // namespace
} // namespace laneway_test
