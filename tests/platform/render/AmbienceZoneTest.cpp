#include "platform/core/Engine.h"
#include "platform/render/AmbienceZone.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// Two road segments end to end along -z, each with its own sky, and a camera
// driving through them.
class AmbienceZones : public ::testing::Test {
protected:
    AmbienceZones() {
        Object* c = world.createObject("Cam");
        c->setTag("MainCamera");
        cam = c->add<Camera>();
        cam->backgroundColor = {0, 0, 0, 1};
        light = world.createObject("Sun")->add<DirectionalLight>();
        light->fog = true;
        day = zone("Day", 0.0f, {0.5f, 0.8f, 1.0f}, 200.0f);
        tunnel = zone("Tunnel", -100.0f, {0.2f, 0.15f, 0.1f}, 80.0f);
    }
    AmbienceZone* zone(const char* name, float z, Color sky, float fogEnd) {
        Object* o = world.createObject(name);
        o->transform().setPosition({0, 0, z});
        auto* a = o->add<AmbienceZone>();
        a->length = -100.0f;
        a->halfWidth = 50.0f;
        a->skyColor = a->fogColor = sky;
        a->fogEnd = fogEnd;
        a->blendTime = 1.0f;
        return a;
    }
    void at(float z, int frames = 1) {
        cam->transform().setPosition({0, 5, z});
        for (int i = 0; i < frames; ++i) world.frame(1.0f / 60.0f);
    }
    World world;
    Camera* cam = nullptr;
    DirectionalLight* light = nullptr;
    AmbienceZone *day = nullptr, *tunnel = nullptr;
};

TEST_F(AmbienceZones, TheBoxReachesAlongItsLengthOnly) {
    EXPECT_TRUE(day->contains({0, 0, -50}));
    EXPECT_TRUE(day->contains({49, -20, -1}));
    EXPECT_FALSE(day->contains({0, 0, 1}));
    EXPECT_FALSE(day->contains({51, 0, -50}));
    EXPECT_FALSE(day->contains({0, 0, -101}));
    // Turned half round (as road segments are), the box reaches toward +z.
    day->transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(day->contains({0, 0, 50}));
    EXPECT_FALSE(day->contains({0, 0, -50}));
}

TEST_F(AmbienceZones, TheFirstZoneSnapsThenANewOneFadesIn) {
    at(-10);
    EXPECT_EQ(cam->backgroundColor, day->skyColor) << "no fade from the scene's defaults at the start";
    EXPECT_EQ(light->fogColor, day->fogColor);
    EXPECT_FLOAT_EQ(light->fogEnd, 200.0f);

    at(-150); // into the tunnel: part of the way after one frame
    EXPECT_LT(cam->backgroundColor.b, day->skyColor.b);
    EXPECT_GT(cam->backgroundColor.b, tunnel->skyColor.b + 0.5f);
    at(-150, 120); // two blend times later it is there
    EXPECT_NEAR(cam->backgroundColor.b, tunnel->skyColor.b, 0.01f);
    EXPECT_NEAR(light->fogEnd, 80.0f, 0.5f);

    at(500, 120); // outside every zone nothing changes
    EXPECT_NEAR(cam->backgroundColor.b, tunnel->skyColor.b, 0.01f);
}

TEST_F(AmbienceZones, PausedTimeHoldsTheFade) {
    at(-10);
    world.setTimeScale(0.0f);
    at(-150, 30);
    EXPECT_EQ(cam->backgroundColor, day->skyColor);
}

} // namespace
} // namespace lw
