// A gamepad played through the keys the game knows: the d-pad and the stick
// swipe, A is Enter, B is back, Start is Pause; what comes out is ordinary
// input, so a recording of a pad replays exactly. The interruption event is
// part of the same input.
#include "platform/input/GamepadMapper.h"
#include "platform/input/InputBuilder.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputTimeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lw::GamepadState;
using lw::Key;

GamepadState pad(void (*set)(GamepadState&) = nullptr) {
    GamepadState p;
    p.connected = true;
    if (set) set(p);
    return p;
}

GamepadState stick(float x, float y) {
    GamepadState p = pad();
    p.stickX = x;
    p.stickY = y;
    return p;
}

class Gamepad : public ::testing::Test {
protected:
    lw::InputBuilder builder;
    lw::GamepadMapper mapper;
    void SetUp() override {
        builder.setScreenSize(800, 1280);
        builder.setTouchScreen(true);
    }
    lw::InputState step(const GamepadState& p) {
        mapper.update(p, builder);
        return builder.snapshot();
    }
    // How many keyboard-style swipes a run of pad states plays, by the
    // touches that land over them and a few frames after.
    int swipes(const std::vector<GamepadState>& states) {
        int began = 0;
        for (const GamepadState& s : states)
            for (const lw::Touch& t : step(s).touches) began += t.phase == lw::TouchPhase::Began;
        for (int i = 0; i < 20; ++i)
            for (const lw::Touch& t : step(pad()).touches) began += t.phase == lw::TouchPhase::Began;
        return began;
    }
};

TEST_F(Gamepad, ButtonsAreTheKeysOfTheSameJob) {
    struct Case {
        const char* what;
        void (*press)(GamepadState&);
        Key key;
    };
    const Case cases[] = {
        {"A is the main button", [](GamepadState& p) { p.a = true; }, Key::Enter},
        {"B is back", [](GamepadState& p) { p.b = true; }, Key::Escape},
        {"Start is pause", [](GamepadState& p) { p.start = true; }, Key::Pause},
        {"d-pad left", [](GamepadState& p) { p.left = true; }, Key::Left},
        {"d-pad up", [](GamepadState& p) { p.up = true; }, Key::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const lw::InputState down = step(pad(c.press));
        EXPECT_TRUE(down.keyPressed(c.key));
        EXPECT_EQ(down.backPressed, c.key == Key::Escape);
        const lw::InputState held = step(pad(c.press));
        EXPECT_FALSE(held.keyPressed(c.key)) << "one press however long it is held";
        EXPECT_TRUE(held.keyHeld(c.key));
        EXPECT_FALSE(step(pad()).keyHeld(c.key)) << "let go";
        for (int i = 0; i < 10; ++i) step(pad()); // any swipe it played is over
    }
    // Unplugged with a button down: the key lets go.
    step(pad([](GamepadState& p) { p.a = true; }));
    EXPECT_FALSE(step(GamepadState{}).keyHeld(Key::Enter));
}

TEST_F(Gamepad, TheDpadSwipesTheWayTheArrowKeysDo) {
    EXPECT_EQ(swipes({pad([](GamepadState& p) { p.right = true; })}), 1);
    // A swipe runs from the middle a quarter of the screen to the right.
    mapper.update(pad([](GamepadState& p) { p.right = true; }), builder);
    glm::vec2 from{0.0f}, to{0.0f};
    for (int i = 0; i < 8; ++i) {
        const lw::InputState s = step(pad());
        for (const lw::Touch& t : s.touches) {
            if (t.phase == lw::TouchPhase::Began) from = t.position;
            if (t.phase == lw::TouchPhase::Ended) to = t.position;
        }
    }
    EXPECT_EQ(from, glm::vec2(400, 640));
    EXPECT_EQ(to, glm::vec2(600, 640));
    // Rolled from left to right between two frames: two swipes, in order.
    EXPECT_EQ(swipes({pad([](GamepadState& p) { p.left = true; }), pad([](GamepadState& p) { p.right = true; })}), 2);
}

TEST_F(Gamepad, TheStickSwipesOncePerPushAlongItsStrongerAxis) {
    struct Case {
        const char* what;
        std::vector<GamepadState> states;
        int swipes;
    };
    const Case cases[] = {
        {"resting near the middle", {stick(0.2f, -0.1f), stick(-0.25f, 0.1f), stick(0.5f, 0.0f)}, 0},
        {"one push and back", {stick(0.9f, 0.1f), stick(0.95f, 0.0f), stick(0.0f, 0.0f)}, 1},
        {"wobbling at the edge is one push", {stick(0.9f, 0), stick(0.5f, 0), stick(0.9f, 0), stick(0.4f, 0)}, 1},
        {"back past the release point and out again", {stick(0.9f, 0), stick(0.2f, 0), stick(0.9f, 0)}, 2},
        {"a diagonal counts as its stronger axis", {stick(0.7f, 0.8f)}, 1},
        {"from right to left without stopping", {stick(0.9f, 0), stick(-0.9f, 0)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(swipes(c.states), c.swipes);
    }
    // The strong axis decides the direction: up, not right.
    mapper.update(stick(0.7f, 0.8f), builder);
    EXPECT_TRUE(builder.snapshot().keyHeld(Key::Up));
}

TEST_F(Gamepad, TwoPadsPlayAsOne) {
    const GamepadState a = pad([](GamepadState& p) { p.a = true; });
    const GamepadState s = stick(-0.9f, 0.0f);
    const GamepadState both = a.combined(s);
    EXPECT_TRUE(both.a);
    EXPECT_FLOAT_EQ(both.stickX, -0.9f);
    EXPECT_TRUE(GamepadState{}.combined(a).a) << "an unplugged pad adds nothing";
    EXPECT_FALSE(a.combined(GamepadState{}).b);
}

// A pad (and an interruption) recorded is replayed frame for frame.
TEST_F(Gamepad, ARecordingOfAPadAndAnInterruptionReplaysTheSameInput) {
    lw::InputRecorder recorder;
    builder.setRecorder(&recorder);
    const std::vector<GamepadState> states = {pad([](GamepadState& p) { p.right = true; }), pad(), stick(0, 0.9f),
                                              pad([](GamepadState& p) { p.a = true; }), pad(), pad()};
    std::vector<lw::InputState> live;
    for (size_t f = 0; f < 12; ++f) {
        recorder.setFrame(f);
        if (f == 5) builder.appInterrupted();
        mapper.update(f < states.size() ? states[f] : pad(), builder);
        live.push_back(builder.snapshot());
    }
    EXPECT_TRUE(live[5].interrupted);
    EXPECT_FALSE(live[6].interrupted) << "one frame only";

    std::string error;
    auto timeline = lw::InputTimeline::parse(recorder.timeline(800, 1280, true), "pad", &error);
    ASSERT_TRUE(timeline) << error;
    lw::InputBuilder again;
    for (size_t f = 0; f < live.size(); ++f) {
        SCOPED_TRACE(f);
        timeline->feed(again, f, double(f) / 60.0);
        const lw::InputState s = again.snapshot();
        EXPECT_EQ(s.keysPressed, live[f].keysPressed);
        EXPECT_EQ(s.keysHeld, live[f].keysHeld);
        EXPECT_EQ(s.interrupted, live[f].interrupted);
        ASSERT_EQ(s.touches.size(), live[f].touches.size());
        for (size_t i = 0; i < s.touches.size(); ++i) EXPECT_EQ(s.touches[i].position, live[f].touches[i].position);
    }
}

} // namespace
