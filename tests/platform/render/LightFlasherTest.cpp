#include "platform/core/Engine.h"
#include "platform/render/LightFlasher.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(LightFlasher, ShowsForItsDutyOfEachPeriodFromItsPhase) {
    World world;
    LightFlasher* b = world.createObject("Light")->add<LightFlasher>();
    b->period = 0.5f;
    b->duty = 0.4f;
    struct Case {
        float phase;
        double t;
        bool lit;
    };
    const Case cases[] = {
        {0.0f, 0.0, true},   {0.0f, 0.19, true},  {0.0f, 0.21, false}, {0.0f, 0.49, false},
        {0.0f, 0.51, true},  {0.5f, 0.0, false},  {0.5f, 0.26, true},  {0.5f, 100.3, true},
        {0.5f, 100.1, false},
    };
    for (const Case& c : cases) {
        b->phase = c.phase;
        EXPECT_EQ(b->litAt(c.t), c.lit) << "phase " << c.phase << " at " << c.t;
    }
    b->period = 0.0f;
    EXPECT_TRUE(b->litAt(0.3)) << "no period: steadily on";
}

TEST(LightFlasher, SwitchesTheRendererWithGameTimeAndHoldsWhilePaused) {
    World world;
    Object* o = world.createObject("Light");
    auto* r = o->add<MeshRenderer>();
    r->mesh = "box";
    auto* b = o->add<LightFlasher>();
    b->period = 1.0f;
    b->duty = 0.5f;
    int switches = 0;
    bool last = r->enabled();
    for (int i = 0; i < 120; ++i) { // two seconds: on, off, on, off
        world.frame(1.0f / 60.0f);
        if (r->enabled() != last) ++switches;
        last = r->enabled();
    }
    EXPECT_GE(switches, 3);
    EXPECT_LE(switches, 4);
    world.setTimeScale(0.0f);
    const bool held = r->enabled();
    for (int i = 0; i < 90; ++i) world.frame(1.0f / 60.0f);
    EXPECT_EQ(r->enabled(), held);
}

TEST(LightFlasher, FollowsItsRhythmFrameByFrameAndPicksUpAChangedRhythm) {
    World world;
    Object* o = world.createObject("Light");
    auto* r = o->add<MeshRenderer>();
    r->mesh = "box";
    auto* b = o->add<LightFlasher>();
    b->period = 0.35f;
    b->duty = 0.3f;
    b->phase = 0.25f;
    const float steps[] = {1.0f / 60.0f, 1.0f / 23.0f, 0.11f, 1.0f / 144.0f};
    for (int i = 0; i < 400; ++i) {
        if (i == 200) { // a new rhythm mid-flash shows from the next frame on
            b->period = 0.8f;
            b->duty = 0.6f;
        }
        world.frame(steps[i % 4]);
        ASSERT_EQ(r->enabled(), b->litAt(world.clock().time)) << "frame " << i << " at " << world.clock().time;
    }
    b->period = 0.0f;
    world.frame(1.0f / 60.0f);
    EXPECT_TRUE(r->enabled()) << "no period: steadily on";
}

} // namespace
} // namespace lw
