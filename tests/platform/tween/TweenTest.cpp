/*
 * Drives tweens through a World in fixed frames and checks positions, scales, tints, callbacks and
 * log messages against values worked out by hand. Static calls on Tween start or stop motion on an
 * object and World::frame then advances it, so a test starts a tween, runs frames and reads the
 * object back. The fixture gives each test its own world and object. Reduced motion is set through
 * a static call and not on the world, so the test that turns it on must turn it off again.
 */
#include "platform/tween/ReducedMotion.h"
#include "platform/tween/ScreenFade.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"

#include "platform/core/Engine.h"
#include "platform/math/Tintable.h"

#include <gtest/gtest.h>

namespace {

namespace Axes = lw::Axes;
using lw::Ease;
using lw::Loop;
using lw::Tween;

// Something with a colour, as screen images and texts are.
class TweenTintProbe : public lw::Component, public lw::Tintable {
public:
    lw::Color color{0.5f, 0.5f, 0.5f, 0.5f};
    lw::Color tint() const override { return color; }
    void setTint(const lw::Color& c) override { color = c; }
};
LW_REGISTER_COMPONENT(TweenTintProbe);

// Starts a tween from its per-frame step, as game components do.
class TweenStarter : public lw::Component {
public:
    // One-shot request: the next onFrame clears it and starts a single tween, so the test decides
    // in which frame the start falls.
    bool go = false;
    void onFrame() override {
        if (!go) return;
        go = false;
        Tween::moveTo(&object(), {1, 0, 0}, {.ease = Ease::linear});
    }
};
LW_REGISTER_COMPONENT(TweenStarter);

// 1/16 s frames: every time in these tests is an exact binary fraction.
constexpr float dt = 1.0f / 16.0f;

class TweenTest : public ::testing::Test {
protected:
    lw::World w;
    // Must stay declared after w, because members are initialised in declaration order and this
    // one calls into the world.
    lw::Object* obj = w.createObject("O");

    // Steps whole frames only, rounding to the nearest count: 0.5 s is 8 frames and 0.3125 s is 5.
    void run(float seconds) {
        for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) w.frame(dt);
    }
    float x() const { return obj->transform().position().x; }
};

// Leaves the duration at its default of one second. Designated initialisers must follow the order
// in which the fields are declared, so keep that order when adding an option.
const lw::TweenOptions linear{.ease = Ease::linear};

TEST_F(TweenTest, ACallNamingNoOptionRunsOneSecondOfEaseOutExpoOnceInScaledTime) {
    bool done = false;
    Tween::moveTo(obj, {8, 0, 0}, {.onComplete = [&] { done = true; }});
    run(0.5f);
    EXPECT_NEAR(x(), 8 * 0.96875f, 1e-4f) << "easeOutExpo at half time, no delay";
    EXPECT_FALSE(done);
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 8.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tween::count(obj), 0) << "no loop: the tween has ended";

    // Scaled time: a frozen game holds a default tween still.
    Tween::moveTo(obj, {0, 0, 0});
    // The scale changes after the tween was created, so the tween must follow the current scale
    // and not one saved at its start.
    w.setTimeScale(0.0f);
    run(2.0f);
    EXPECT_FLOAT_EQ(x(), 8.0f);
    w.setTimeScale(0.5f);
    run(2.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "at half speed one second of tween takes two";
}

TEST_F(TweenTest, TweenStartedInAFrameBeginsTimingFromThatFrame) {
    auto* s = obj->add<TweenStarter>();
    w.frame(dt);
    s->go = true;
    // The tween is created inside this frame's onFrame. If this frame's 1/16 s counted too, x
    // would already be 0.0625 here and the half-way check would read 0.5625.
    w.frame(dt);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "no time has passed since the start";
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, LoopAndPingPongRepeatOverManyPeriods) {
    struct Case {
        Loop loop;
        Ease ease;
        float at, expected;
    };
    // Expected values fold the time into one period. Loop keeps the fraction, so 2.75 s gives
    // 0.75. Ping-pong runs the second and fourth seconds backwards, so easeInQuad at 3.25 s is
    // read at 1 - 0.25 = 0.75 and gives 0.75 * 0.75 = 0.5625.
    const Case cases[] = {
        {Loop::loop, Ease::linear, 0.25f, 0.25f},     {Loop::loop, Ease::linear, 1.25f, 0.25f},
        {Loop::loop, Ease::linear, 2.75f, 0.75f},     {Loop::loop, Ease::linear, 5.5f, 0.5f},
        {Loop::pingPong, Ease::linear, 0.25f, 0.25f}, {Loop::pingPong, Ease::linear, 1.25f, 0.75f},
        {Loop::pingPong, Ease::linear, 2.25f, 0.25f}, {Loop::pingPong, Ease::linear, 3.5f, 0.5f},
        {Loop::pingPong, Ease::linear, 4.0f, 0.0f},
        // The way back traces the same curve backwards: at 1.25 s it is where it was at 0.75 s.
        {Loop::pingPong, Ease::easeInQuad, 1.25f, 0.5625f},
        {Loop::pingPong, Ease::easeInQuad, 3.25f, 0.5625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << lw::enumName(c.loop) << " " << lw::enumName(c.ease) << " at " << c.at);
        // A new world per case keeps one case's endless tween out of the next. run() steps the
        // fixture's world, hence the separate frame loop below.
        lw::World world;
        lw::Object* o = world.createObject("O");
        bool completed = false;
        Tween::moveTo(o, {1, 0, 0}, {.ease = c.ease, .loop = c.loop, .onComplete = [&] { completed = true; }});
        for (int i = 0; i < int(c.at / dt + 0.5f); ++i) world.frame(dt);
        EXPECT_NEAR(o->transform().position().x, c.expected, 1e-5f);
        EXPECT_FALSE(completed) << "a looping tween never completes";
        EXPECT_EQ(Tween::count(o), 1);
    }
}

TEST_F(TweenTest, DelayWaitsThenStartsFromWhereTheObjectIsThen) {
    Tween::moveTo(obj, {10, 0, 0}, {.delay = 0.5f, .ease = Ease::linear});
    run(0.25f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    // Had the start been taken at the call, the half-way point below would be 5 and not 6 + (10 -
    // 6) * 0.5 = 8.
    obj->transform().setPosition({6, 0, 0}); // something else moves it while the tween waits
    run(0.25f);
    EXPECT_FLOAT_EQ(x(), 6.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 8.0f) << "halfway from 6, where it stood when the delay ran out";
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 10.0f);

    // A delay that ends inside a frame hands the rest of that frame to the tween.
    lw::Object* half = w.createObject("H");
    Tween::moveTo(half, {1, 0, 0}, {.delay = dt / 2, .ease = Ease::linear});
    // One frame is 1/16 s and the delay takes 1/32 s of it, so the other 1/32 s moves x by 1/32 at
    // one unit per second.
    w.frame(dt);
    EXPECT_FLOAT_EQ(half->transform().position().x, dt / 2);

    // A "from" tween jumps at the call and waits there through its delay.
    Tween::moveFrom(obj, {0, -1500, 0}, {.delay = 0.35f, .ease = Ease::linear});
    EXPECT_FLOAT_EQ(obj->transform().position().y, -1500.0f);
    // Five frames end at 0.3125 s, the last step before the 0.35 s delay runs out; a sixth would
    // start the motion.
    run(0.3125f);
    EXPECT_FLOAT_EQ(obj->transform().position().y, -1500.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
    lw::Object* scaled = w.createObject("S");
    w.setTimeScale(0.0f);
    Tween::moveTo(obj, {1, 0, 0}, {.ease = Ease::linear, .ignoreTimeScale = true});
    Tween::moveTo(scaled, {1, 0, 0}, linear);
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FLOAT_EQ(scaled->transform().position().x, 0.0f);
}

TEST_F(TweenTest, WorldMovesEndInWorldSpaceLocalMovesFollowTheParent) {
    lw::Object* parent = w.createObject("P");
    lw::Object* inWorld = w.createObject("W", parent);
    lw::Object* inLocal = w.createObject("L", parent);
    Tween::moveTo(inWorld, {10, 0, 0}, linear);
    Tween::moveTo(inLocal, {10, 0, 0}, {.ease = Ease::linear, .isLocal = true});
    run(0.5f);
    // Moving and turning the parent half way separates the two modes: a world tween has to correct
    // for the new parent pose, while a local one is carried along with it.
    parent->transform().setPosition({0, 5, 0});
    parent->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    run(0.5f);
    const glm::vec3 wp = inWorld->transform().position();
    EXPECT_NEAR(wp.x, 10, 1e-4f);
    EXPECT_NEAR(wp.y, 0, 1e-4f);
    EXPECT_NEAR(wp.z, 0, 1e-4f);
    const glm::vec3 lp = inLocal->transform().localPosition();
    EXPECT_NEAR(lp.x, 10, 1e-4f);
    EXPECT_NEAR(lp.y, 0, 1e-4f);
    const glm::vec3 lw = inLocal->transform().position();
    // The parent sits at (0, 5, 0) and its yaw turns local (10, 0, 0) into (0, 0, -10), which adds
    // up to (0, 5, -10).
    EXPECT_NEAR(lw.y, 5, 1e-4f);
    EXPECT_NEAR(lw.z, -10, 1e-4f) << "local +x turned by the parent's 90 degree yaw";
}

TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
    obj->transform().setPosition({1, 2, 3});
    // The 99s are on masked axes and must not reach the object. The two moves share no axis, so
    // the second does not replace the first.
    Tween::moveTo(obj, {-4, 99, 99}, {.ease = Ease::linear, .axes = Axes::x});
    Tween::moveTo(obj, {99, 6, 99}, {.duration = 0.5f, .ease = Ease::linear, .axes = Axes::y});
    run(0.25f);
    // Adds 1 to z in mid-tween: the final 4 shows that neither move writes back the z of 3 it
    // started with.
    obj->transform().setPosition(obj->transform().position() + glm::vec3(0, 0, 1)); // z is nobody's
    run(0.75f);
    EXPECT_EQ(obj->transform().position(), glm::vec3(-4, 6, 4));

    // A pulse: add to x and y of the scale, z untouched.
    obj->transform().setLocalScale({1, 1, 1});
    Tween::scaleBy(obj, {-0.5f, -0.5f, 7}, {.ease = Ease::linear, .axes = Axes::xy});
    run(0.5f);
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(0.75f, 0.75f, 1));
}

TEST_F(TweenTest, FromAndByTweensAgainstTheCurrentValue) {
    obj->transform().setPosition({2, 0, 0});
    Tween::moveFrom(obj, {-2, 0, 0}, linear);
    EXPECT_FLOAT_EQ(x(), -2.0f) << "jumps at once";
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 2.0f);

    Tween::moveBy(obj, {-225.5f, 0, 0}, {.duration = 0.5f, .ease = Ease::linear});
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), -223.5f);

    obj->transform().setLocalScale({2, 2, 2});
    Tween::scaleFrom(obj, {-0.1f, -0.1f, 0}, {.ease = Ease::linear, .axes = Axes::xy});
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(-0.1f, -0.1f, 2));
    run(1.0f);
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, ANewerTweenTakesOverTheChannelsItWrites) {
    bool olderDone = false;
    Tween::moveTo(obj, {100, 0, 0}, {.duration = 4.0f, .ease = Ease::linear, .onComplete = [&] { olderDone = true; }});
    run(1.0f);
    // At this point x is 25, a quarter of the way. Running 4 s more passes the time at which the
    // older tween would have reached 100 and called back.
    Tween::moveTo(obj, {-10, 0, 0}, {.duration = 0.5f, .ease = Ease::linear});
    run(4.0f);
    EXPECT_FLOAT_EQ(x(), -10.0f) << "the longer, older tween must not pull it back";
    EXPECT_FALSE(olderDone);
    EXPECT_EQ(Tween::count(obj), 0);
}

TEST_F(TweenTest, StopHaltsWhereTheObjectIs) {
    bool done = false;
    Tween::moveTo(obj, {1, 0, 0}, {.ease = Ease::linear, .onComplete = [&] { done = true; }});
    Tween::scaleTo(obj, {3, 3, 3}, linear);
    run(0.5f);
    Tween::stop(obj, lw::TweenKind::move);
    EXPECT_EQ(Tween::count(obj), 1) << "only the move stops";
    run(1.0f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    EXPECT_FALSE(done);
    EXPECT_EQ(obj->transform().localScale(), glm::vec3(3));

    Tween::moveTo(obj, {0, 0, 0}, {.loop = Loop::pingPong});
    Tween::scaleTo(obj, {1, 1, 1});
    run(0.25f);
    Tween::stop(obj);
    const float stoppedAt = x();
    run(1.0f);
    EXPECT_FLOAT_EQ(x(), stoppedAt);
    EXPECT_EQ(Tween::count(obj), 0);
}

TEST_F(TweenTest, ColourAndFadeReachEveryTintableOnTheObject) {
    auto* a = obj->add<TweenTintProbe>();
    auto* b = obj->add<TweenTintProbe>();
    b->color = {1, 0, 0, 1};
    Tween::fadeTo(obj, 0.25f, {.duration = 0.5f, .ease = Ease::linear});
    run(0.25f);
    // Each tintable fades from its own alpha: a goes from 0.5 and b from 1, both to 0.25, so half
    // way they stand at 0.375 and 0.625.
    EXPECT_FLOAT_EQ(a->color.a, 0.375f);
    EXPECT_FLOAT_EQ(b->color.a, 0.625f);
    run(0.25f);
    EXPECT_EQ(a->color, lw::Color(0.5f, 0.5f, 0.5f, 0.25f)) << "fading leaves the colour alone";
    EXPECT_EQ(b->color, lw::Color(1, 0, 0, 0.25f));

    Tween::colorTo(obj, {0, 1, 0, 1}, linear);
    run(1.0f);
    EXPECT_EQ(a->color, lw::Color(0, 1, 0, 1));
    EXPECT_EQ(b->color, lw::Color(0, 1, 0, 1));

    // Only the alpha given: the rgb stays.
    Tween::colorTo(obj, {9, 9, 9, 0.5f}, {.ease = Ease::linear, .axes = Axes::a});
    run(1.0f);
    EXPECT_EQ(a->color, lw::Color(0, 1, 0, 0.5f));

    Tween::fadeFrom(obj, 0.0f, {.duration = 0.5f, .ease = Ease::linear});
    EXPECT_FLOAT_EQ(a->color.a, 0.0f);
    run(0.5f);
    EXPECT_FLOAT_EQ(a->color.a, 0.5f);
}

TEST_F(TweenTest, ColourTweenWithNothingToTintSaysSo) {
    // Created before the tween, so it can catch a message logged by the call itself as well as one
    // from the first frame.
    lw::LogCapture cap;
    Tween::fadeTo(obj, 0.0f);
    w.frame(dt);
    EXPECT_TRUE(cap.contains("colour tween on \"O\" has nothing to tint")) << cap.text();
}

TEST_F(TweenTest, LoopWithoutDurationRunsOnceWithAWarning) {
    lw::LogCapture cap;
    int completions = 0;
    Tween::moveTo(obj, {3, 0, 0}, {.duration = 0.0f, .loop = Loop::loop, .onComplete = [&] { ++completions; }});
    run(0.25f);
    EXPECT_TRUE(cap.contains("looping tween on \"O\" has no duration; it runs once")) << cap.text();
    EXPECT_FLOAT_EQ(x(), 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndSilently) {
    int values = 0, completions = 0;
    Tween::moveTo(obj, {1, 0, 0}, {.onComplete = [&] { ++completions; }});
    Tween::valueTo(obj, 0, 1, {.onComplete = [&] { ++completions; }}, [&](float) { ++values; });
    run(0.5f);
    const int valuesBefore = values;
    // Guards the later bound: if no value had been reported before the destroy, that check would
    // prove little.
    EXPECT_GT(valuesBefore, 0);
    w.destroy(obj);
    run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_LE(values, valuesBefore + 1) << "at most the frame of the destroy call";
    EXPECT_EQ(w.service<lw::TweenService>().trackedCount(), 0u);
}

TEST_F(TweenTest, TweensWaitWhileTheirObjectIsInactive) {
    Tween::moveTo(obj, {1, 0, 0}, linear);
    run(0.25f);
    obj->setActive(false);
    // The tween's clock has to stop, not just its writes: had this second counted, x would be 1
    // once the object is active again.
    run(1.0f);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    obj->setActive(true);
    run(0.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(TweenTest, ValueTweensReportEveryFrameAndCallbacksCanChain) {
    std::vector<float> seen;
    Tween::valueTo(obj, 10, 20, {.duration = 0.25f, .ease = Ease::linear,
                                 .onComplete = [&] { Tween::moveTo(obj, {1, 0, 0}, linear); }},
                   [&](float v) { seen.push_back(v); });
    run(0.25f);
    // Four frames make up the 0.25 s, each adding 2.5. The start value 10 is not reported, and the
    // last call gets exactly 20.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15, 17.5f, 20}));
    EXPECT_EQ(Tween::count(obj), 1) << "the chained move is running";
    run(0.5f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(TweenTest, CameraFadeFlashesAndReturnsToClear) {
    EXPECT_EQ(lw::ScreenFade::current(), nullptr);
    Tween::cameraFadeFrom(0.5f, {.duration = 0.5f, .ease = Ease::linear});
    lw::ScreenFade* fade = lw::ScreenFade::current();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->opacity, 0.5f);
    run(0.25f);
    EXPECT_FLOAT_EQ(fade->opacity, 0.25f);
    run(0.25f);
    EXPECT_FLOAT_EQ(fade->opacity, 0.0f);

    Tween::cameraFadeTo(1.0f, linear);
    EXPECT_EQ(lw::ScreenFade::current(), fade) << "one layer per scene";
    run(1.0f);
    EXPECT_FLOAT_EQ(fade->opacity, 1.0f);
    EXPECT_EQ(fade->color, lw::Color::black());

    // The layer sits on an object that can be destroyed like others, and current() must then
    // report none and not hand back a stale pointer.
    w.destroy(&fade->object());
    w.frame(dt);
    EXPECT_EQ(lw::ScreenFade::current(), nullptr);
}

} // namespace

namespace {

// The system's reduced-motion setting: a slide is at its end from its first
// step, while its delay, its duration and its on-complete call keep their
// times; loops and colours still move.
TEST_F(TweenTest, ReducedMotionPutsASlideAtItsEndButKeepsItsTiming) {
    // Resets in the destructor, so the static setting is off again however the test body exits and
    // later tests see normal motion.
    struct Reduced {
        Reduced() { lw::ReducedMotion::set(true); }
        ~Reduced() { lw::ReducedMotion::set(false); }
    } reduced;
    bool done = false;
    Tween::moveTo(obj, {8, 0, 0}, {.duration = 1.0f, .delay = 0.5f, .onComplete = [&] { done = true; }});
    lw::Object* bob = w.createObject("Bob");
    Tween::moveTo(bob, {4, 0, 0}, {.ease = Ease::linear, .loop = Loop::pingPong});
    auto* probe = obj->add<TweenTintProbe>();
    Tween::fadeTo(obj, 0.0f, {.duration = 1.0f, .ease = Ease::linear});
    run(0.25f);
    EXPECT_EQ(x(), 0.0f) << "the delay still waits";
    run(0.5f);
    // 0.25 s after the delay the default easeOutExpo would be about 0.82 of the way, near x = 6.6,
    // so 8 shows the jump.
    EXPECT_EQ(x(), 8.0f) << "at the end at once";
    EXPECT_FALSE(done);
    EXPECT_GT(bob->transform().position().x, 0.0f);
    EXPECT_LT(bob->transform().position().x, 4.0f) << "a loop still moves";
    EXPECT_GT(probe->color.a, 0.0f);
    EXPECT_LT(probe->color.a, 0.5f) << "a fade still fades";
    run(0.75f - dt); // 1.5 s less a frame: the delay and the duration
    EXPECT_FALSE(done);
    run(dt);
    EXPECT_TRUE(done) << "on complete after delay and duration, as without the setting";
}

} // namespace
