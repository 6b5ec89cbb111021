/*
 * Checks how frames drive time: delayed and repeating calls, coroutine sequences, the time scale
 * and its limits, and the seeded random source. A timing test puts a component into a fresh world,
 * starts a call or a sequence, steps frames of a fixed length and reads the component's counters.
 * The two differ when their object is switched off: a delayed call still comes, while a sequence
 * is dropped.
 */
#include "Probe.h"

#include "platform/core/FieldTraits.h"

#include <gtest/gtest.h>

namespace {

// Counts its delayed calls and sequence steps.
class Timer : public lw::Component {
public:
    int calls = 0;
    int steps = 0;
    void After() { ++calls; }
    // The step is counted after the wait, so it marks the moment the wait ended. The mode only
    // picks the clock.
    lw::Sequence WaitThenStep(double t, lw::TimeMode mode) {
        if (mode == lw::TimeMode::Scaled)
            co_await lw::seconds(t);
        else
            co_await lw::unscaledSeconds(t);
        ++steps;
    }
    // Never ends by itself. It counts before it waits, so starting it already gives one step.
    lw::Sequence EveryFrame() {
        for (;;) {
            ++steps;
            co_await lw::nextFrame();
        }
    }
    // invoke finds the method by this message name.
    static void declare(lw::TypeBuilder<Timer>& t) { t.message("After", &Timer::After); }
};
LW_REGISTER_COMPONENT(Timer);

constexpr float dt = 0.01f;

// Frames until the condition holds, or -1 within the limit.
template <class F>
int framesUntil(lw::World& w, F done, int limit = 1000) {
    // The condition is tested after each frame, so the count includes the frame that fulfilled it.
    for (int i = 1; i <= limit; ++i) {
        w.frame(dt);
        if (done()) return i;
    }
    return -1;
}

struct ScaleCase {
    float scale;
    // The same -1 that framesUntil returns at its limit.
    int expectedFrames; // -1: never
};

class DelayAtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DelayAtScale, DelayedCallsAndWaitsStretchWithTheTimeScale) {
    const auto [scale, expected] = GetParam();
    for (bool useSequence : {false, true}) {
        // A new world each time round, so the counters start from zero.
        lw::World w;
        auto* t = w.createObject("T")->add<Timer>();
        w.setTimeScale(scale);
        if (useSequence)
            t->startSequence(t->WaitThenStep(0.3, lw::TimeMode::Scaled));
        else
            t->invoke("After", 0.3f);
        // One of the two counters stays at zero in each round, so the sum serves both.
        const int frames = framesUntil(w, [&] { return t->calls + t->steps > 0; });
        if (expected < 0) {
            EXPECT_EQ(frames, -1) << (useSequence ? "sequence" : "delayed call");
        } else {
            // 0.3 s at 0.01 s per frame is 30 frames; allow one frame of rounding.
            EXPECT_NEAR(frames, expected, 1) << (useSequence ? "sequence" : "delayed call");
        }
    }
}

// At scale 0.2 a frame advances 0.002 s, and 0.3 / 0.002 is 150 frames. At scale 0 the wait never
// gets shorter.
INSTANTIATE_TEST_SUITE_P(Scales, DelayAtScale,
                         ::testing::Values(ScaleCase{1.0f, 30}, ScaleCase{0.2f, 150}, ScaleCase{0.0f, -1}));

TEST(Time, UnscaledWaitsIgnoreTheTimeScale) {
    lw::World w;
    auto* t = w.createObject("T")->add<Timer>();
    w.setTimeScale(0.0f);
    t->startSequence(t->WaitThenStep(0.3, lw::TimeMode::Unscaled));
    t->invoke("After", 0.3f, lw::TimeMode::Unscaled);
    const int frames = framesUntil(w, [&] { return t->calls == 1 && t->steps == 1; });
    EXPECT_NEAR(frames, 30, 1);
}

TEST(Time, FrameTimeIsClampedAndScaled) {
    lw::World w;
    w.setTimeScale(0.5f);
    w.frame(2.0f);
    // The 2 s frame is cut to a third of a second first and scaled afterwards: 1/3 * 0.5 = 1/6.
    EXPECT_FLOAT_EQ(w.clock().unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(w.clock().deltaTime, 1.0f / 6.0f);
    w.setTimeScale(-1.0f);
    EXPECT_EQ(w.timeScale(), 0.0f) << "a negative scale freezes instead of running time backwards";
}

TEST(Time, RepeatingCallsAndCancel) {
    lw::World w;
    auto* t = w.createObject("T")->add<Timer>();
    t->invokeRepeating("After", 0.1f, 0.1f);
    // 55 frames are 0.55 s, with calls due at 0.1 to 0.5. Stopping halfway to the next one keeps
    // rounding from changing the count.
    for (int i = 0; i < 55; ++i) w.frame(dt);
    EXPECT_EQ(t->calls, 5);
    EXPECT_TRUE(t->isInvoking("After"));
    t->cancelInvoke("After");
    // Long enough for five more calls, had the cancel not worked.
    for (int i = 0; i < 50; ++i) w.frame(dt);
    EXPECT_EQ(t->calls, 5);
    EXPECT_FALSE(t->isInvoking("After"));
}

TEST(Time, DelayedCallsDropWithTheirComponentButSurviveDeactivation) {
    lw::World w;
    lw::Object* o = w.createObject("T");
    auto* t = o->add<Timer>();
    t->invoke("After", 0.05f);
    o->setActive(false);
    for (int i = 0; i < 10; ++i) w.frame(dt);
    EXPECT_EQ(t->calls, 1) << "delayed calls keep running on an inactive object";

    t->invoke("After", 0.05f);
    // Destroyed with the call still pending; the frames below run past its time.
    w.destroy(o);
    w.frame(dt);
    for (int i = 0; i < 10; ++i) w.frame(dt); // would crash if the call still ran
    SUCCEED();
}

TEST(Sequences, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    lw::World w;
    auto* t = w.createObject("T")->add<Timer>();
    t->startSequence(t->EveryFrame());
    EXPECT_EQ(t->steps, 1);
    w.frame(dt);
    w.frame(dt);
    EXPECT_EQ(t->steps, 3);
}

TEST(Sequences, StopOnDeactivationAndDestruction) {
    lw::World w;
    lw::Object* o = w.createObject("T");
    auto* t = o->add<Timer>();
    t->startSequence(t->EveryFrame());
    w.frame(dt);
    EXPECT_EQ(t->steps, 2);
    // Off for one frame and then on again: a paused sequence would take a third step after this.
    o->setActive(false);
    w.frame(dt);
    o->setActive(true);
    w.frame(dt);
    EXPECT_EQ(t->steps, 2) << "a deactivated object's sequences are gone, not paused";

    t->startSequence(t->EveryFrame());
    w.destroy(o);
    w.frame(dt);
    w.frame(dt);
    SUCCEED();
}

TEST(Sequences, StartingOnAnInactiveObjectIsRefused) {
    lw::World w;
    lw::Object* o = w.createObject("T");
    auto* t = o->add<Timer>();
    o->setActive(false);
    lw::LogCapture log;
    // The id 0 means nothing was started. No step was counted either, so merely calling EveryFrame
    // runs none of its body.
    EXPECT_EQ(t->startSequence(t->EveryFrame()), 0u);
    EXPECT_EQ(t->steps, 0);
    EXPECT_TRUE(log.contains("is inactive; the sequence does not run"));
}

// A sequence that switches its own object off mid-step must not be resumed
// or freed while it runs.
class SelfStopper : public lw::Component {
public:
    int after = 0;
    lw::Sequence Run() {
        // Waiting first moves the switch-off into a frame, where the world itself is resuming the
        // sequence.
        co_await lw::nextFrame();
        object().setActive(false);
        ++after; // still runs: the frame is torn down only once it suspends
        co_await lw::nextFrame();
        ++after;
    }
};
LW_REGISTER_COMPONENT(SelfStopper);

TEST(Sequences, ASequenceMayDeactivateItsOwnObject) {
    lw::World w;
    auto* s = w.createObject("S")->add<SelfStopper>();
    s->startSequence(s->Run());
    // The first frame resumes it and counts once; the others would reach the second count if it
    // were still alive.
    for (int i = 0; i < 4; ++i) w.frame(dt);
    EXPECT_EQ(s->after, 1);
}

TEST(Random, SeededSourceRepeatsAndStaysInRange) {
    lw::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        // The upper bound is left out: range(3, 7) gives 3 to 6.
        EXPECT_LT(x, 7);
    }
    EXPECT_EQ(a.range(5, 5), 5) << "an empty range gives its minimum";
}

} // namespace
