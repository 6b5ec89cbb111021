/*
 * Checks a flasher that switches the renderer on its object on and off in a fixed rhythm of game
 * time. The first test asks litAt directly for chosen times; the others run frames and compare the
 * renderer with the expected state, through pauses, disabling and destruction.
 */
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
    // With period 0.5 and duty 0.4 the light shows for the first 0.2 s of each period. Phase
    // counts in periods: at 0.26 with phase 0.5, 0.26 / 0.5 + 0.5 = 1.02, which is 0.02 into a
    // period and so lit.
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
    // Switches fall at 0.5, 1.0 and 1.5 s. The one at 2.0 s may land on either side of the last
    // frame through rounding, hence three or four.
    EXPECT_GE(switches, 3);
    EXPECT_LE(switches, 4);
    world.setTimeScale(0.0f);
    const bool held = r->enabled();
    // Unpaused, these 90 frames would cover 1.5 s, three half periods, so a running flasher would
    // have switched.
    for (int i = 0; i < 90; ++i) world.frame(1.0f / 60.0f);
    EXPECT_EQ(r->enabled(), held);
}

TEST(LightFlasher, FollowsItsRhythmFrameByFrameThroughSwitchesAndReEnabling) {
    World world;
    auto make = [&](float period, float duty, float phase) {
        Object* o = world.createObject("Light");
        auto* r = o->add<MeshRenderer>();
        r->mesh = "box";
        auto* b = o->add<LightFlasher>();
        b->period = period;
        b->duty = duty;
        b->phase = phase;
        return std::pair{b, r};
    };
    // Several flashers, so the schedule's bookkeeping is tested when one leaves from the middle.
    auto [a, ra] = make(0.35f, 0.3f, 0.25f);
    auto [b, rb] = make(0.5f, 0.5f, 0.5f);
    auto [c, rc] = make(1.1f, 0.8f, 0.0f);
    // Uneven steps move the switches around within frames. The 0.11 s step is longer than a's lit
    // span of 0.35 × 0.3 = 0.105 s, so one frame can pass over a whole flash.
    const float steps[] = {1.0f / 60.0f, 1.0f / 23.0f, 0.11f, 1.0f / 144.0f};
    for (int i = 0; i < 400; ++i) {
        if (i == 100) b->setEnabled(false); // b's light then stays as it was
        if (i == 200) { // a new rhythm takes effect when the flasher is enabled again
            b->period = 0.8f;
            b->duty = 0.6f;
            b->setEnabled(true);
        }
        // Read after any change of b above but before the frame, so it holds the state a disabled
        // flasher must keep.
        const bool bHeld = rb->enabled();
        world.frame(steps[i % 4]);
        const double t = world.clock().time;
        ASSERT_EQ(ra->enabled(), a->litAt(t)) << "frame " << i << " at " << t;
        ASSERT_EQ(rc->enabled(), c->litAt(t)) << "frame " << i << " at " << t;
        if (i >= 100 && i < 200)
            ASSERT_EQ(rb->enabled(), bHeld) << "a disabled flasher leaves its light alone";
        else
            ASSERT_EQ(rb->enabled(), b->litAt(t)) << "frame " << i << " at " << t;
    }
    // From here a and ra must not be used, as their object is going away.
    world.destroy(&a->object());
    world.frame(1.0f / 60.0f);
    for (int i = 0; i < 60; ++i) {
        world.frame(1.0f / 30.0f);
        ASSERT_EQ(rc->enabled(), c->litAt(world.clock().time)) << "after another flasher was destroyed";
    }
}

} // namespace
} // namespace lw
