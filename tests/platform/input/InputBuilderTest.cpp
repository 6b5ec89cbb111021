/*
 * Feeds raw touch, mouse and key events into an InputBuilder and checks the per-frame input the
 * game gets from it. Events pile up between calls, and each snapshot() closes one frame, so the
 * number and place of the snapshot() calls matter as much as the events. Nothing may be lost when
 * several events fall into one frame: a press and its release are spread over successive frames,
 * and key presses queue up as swipes. One touch at a time is also the pointer, which drives the
 * pressed, held and released flags. The last test covers the static Input access instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputBuilder.h"

namespace lw {
namespace {

using P = TouchPhase;

// Lists the phases in the order of the touches, so a single comparison checks the number of
// touches, their order and their phases.
std::vector<TouchPhase> phases(const InputState& s) {
    std::vector<TouchPhase> out;
    for (const Touch& t : s.touches) out.push_back(t.phase);
    return out;
}

// Fixture for a phone: touch calls are accepted and mouse calls are dropped. Coordinates start at
// the bottom left of an 800x1280 screen.
class TouchScreenInput : public ::testing::Test {
protected:
    void SetUp() override {
        in.setTouchScreen(true);
        in.setScreenSize(800, 1280);
    }
    InputBuilder in;
};

// The same screen without touch: the left mouse button and the swipe keys produce the touches, and
// touch calls are refused.
class DesktopInput : public ::testing::Test {
protected:
    void SetUp() override {
        in.setTouchScreen(false);
        in.setScreenSize(800, 1280);
    }
    InputBuilder in;
};

TEST_F(TouchScreenInput, TapBetweenTwoFramesIsBeganThenEndedThenGone) {
    in.touchDown(4711, {100, 200}); // browsers use large ids; the game sees 0
    in.touchUp(4711, {100, 200});

    // Down and up both came before this frame, yet only the landing is reported; the end waits for
    // the next snapshot, so the game sees a press and a release in separate frames.
    InputState s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Began});
    EXPECT_EQ(s.touch(0).id, 0);
    EXPECT_EQ(s.touch(0).position, glm::vec2(100, 200));
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerReleased);

    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
    EXPECT_FALSE(s.pointerPressed);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);

    s = in.snapshot();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_FALSE(s.pointerPressed || s.pointerHeld || s.pointerReleased);
}

TEST_F(TouchScreenInput, QuickSecondTapPressesThePointerAgain) {
    // Same backend id, landing before the game has seen the first tap end.
    in.touchDown(1, {10, 10});
    in.touchUp(1, {10, 10});
    // Delivers only the first tap's Began. Its Ended is still pending when the second tap arrives
    // under the same id, so the new finger must wait behind it rather than overwrite it.
    in.snapshot();
    in.touchDown(1, {50, 50});
    in.touchUp(1, {50, 50});

    InputState s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
    EXPECT_TRUE(s.pointerReleased);
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Began});
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.touch(0).position, glm::vec2(50, 50));
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
    EXPECT_TRUE(s.pointerReleased);
}

TEST_F(TouchScreenInput, PressHoldMoveReleaseWithDeltasAndAxis) {
    in.touchDown(0, {100, 100});
    InputState s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Began});
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0));
    EXPECT_EQ(s.verticalAxis, 0.0f);

    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Stationary});
    EXPECT_TRUE(s.pointerHeld);
    EXPECT_FALSE(s.pointerPressed);

    // Several moves in one frame add up to one delta.
    in.touchMove(0, {110, 150});
    in.touchMove(0, {120, 200});
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Moved});
    EXPECT_EQ(s.touch(0).position, glm::vec2(120, 200));
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(20, 100));
    EXPECT_EQ(s.pointerPosition, glm::vec2(120, 200));
    // The axis is the pointer's vertical delta in pixels times axisScale, here 200 - 100 = 100
    // pixels up.
    EXPECT_FLOAT_EQ(s.verticalAxis, 100 * InputBuilder::axisScale);

    // Moving away and back within a frame is no movement.
    in.touchMove(0, {300, 300});
    in.touchMove(0, {120, 200});
    // Movement is judged by where the finger stands at the end of the frame against the end of the
    // previous one, not by whether move events came in.
    EXPECT_EQ(phases(in.snapshot()), std::vector<TouchPhase>{P::Stationary});

    in.touchUp(0, {120, 180});
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
    // The release carries its own position, so the last stretch from y 200 to y 180 arrives with
    // the Ended touch instead of being dropped.
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0, -20));
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_EQ(in.snapshot().touchCount(), 0);
}

TEST_F(TouchScreenInput, MovementInTheLandingFrameArrivesAsTheNextFramesDelta) {
    // Swipe detection needs the true start point, not wherever the finger got to.
    in.touchDown(0, {400, 300});
    in.touchMove(0, {400, 420});
    InputState s = in.snapshot();
    EXPECT_EQ(s.touch(0).position, glm::vec2(400, 300));
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Moved});
    // The landing frame held the finger at y 300, so the whole 420 - 300 = 120 shows up here.
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0, 120));
}

TEST_F(TouchScreenInput, TwoFingersKeepTheirIdsAndTheFirstIsThePointer) {
    in.touchDown(31, {100, 100});
    in.snapshot();
    in.touchDown(32, {600, 900});
    in.touchMove(31, {100, 140});
    InputState s = in.snapshot();
    // Touches are listed in the order they landed: the moved first finger, then the new one.
    ASSERT_EQ(phases(s), (std::vector<TouchPhase>{P::Moved, P::Began}));
    EXPECT_EQ(s.touch(0).id, 0);
    EXPECT_EQ(s.touch(1).id, 1);
    EXPECT_FALSE(s.pointerPressed) << "the second finger must not press the pointer again";
    EXPECT_EQ(s.pointerPosition, glm::vec2(100, 140));

    in.touchMove(32, {600, 1000});
    s = in.snapshot();
    EXPECT_EQ(s.pointerPosition, glm::vec2(100, 140)) << "the pointer follows the first finger only";
    // The second finger moved 100 pixels up, but the axis follows the pointer's finger, which
    // stood still.
    EXPECT_EQ(s.verticalAxis, 0.0f);

    in.touchUp(31, {100, 140});
    s = in.snapshot();
    ASSERT_EQ(phases(s), (std::vector<TouchPhase>{P::Ended, P::Stationary}));
    EXPECT_TRUE(s.pointerReleased);

    // The remaining finger does not take over the pointer; a new one does, and gets
    // the freed id 0 while the other keeps 1.
    s = in.snapshot();
    // Finger 32 is still down here, so the pointer being held is not the same as a touch being
    // present.
    EXPECT_FALSE(s.pointerHeld);
    in.touchDown(33, {200, 200});
    s = in.snapshot();
    ASSERT_EQ(s.touchCount(), 2);
    // The list keeps landing order and isn't sorted by id, so index 0 holds id 1 here. Code that
    // follows one finger has to compare ids, not indices.
    EXPECT_EQ(s.touch(0).id, 1);
    EXPECT_EQ(s.touch(1).id, 0);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.pointerPosition, glm::vec2(200, 200));
}

TEST_F(TouchScreenInput, CanceledTouchReleasesThePointerAndIsRemoved) {
    in.touchDown(0, {10, 10});
    in.snapshot();
    in.touchCancel(0);
    InputState s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Canceled});
    // A canceled touch also lets go of the pointer; without this, anything waiting for the release
    // would stay pressed.
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_EQ(in.snapshot().touchCount(), 0);
}

TEST_F(TouchScreenInput, MouseEventsAreTheBrowsersEmulationAndIgnored) {
    in.mouseDown({5, 5});
    in.mouseMove({5, 50});
    InputState s = in.snapshot();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_FALSE(s.pointerPressed);
    EXPECT_EQ(s.verticalAxis, 0.0f);
    EXPECT_TRUE(s.touchScreen);
}

// A move or an up for an id that isn't down is logged and leaves no touch behind.
TEST_F(TouchScreenInput, BrokenTouchStreamsAreLoggedNotFatal) {
    LogCapture cap;
    in.touchMove(9, {1, 1});
    in.touchUp(9, {1, 1});
    EXPECT_TRUE(cap.contains("[input] error: touch move for backend id 9"));
    EXPECT_TRUE(cap.contains("touch up for backend id 9"));
    EXPECT_EQ(in.snapshot().touchCount(), 0);

    // A repeated down (the up was lost) keeps one finger.
    in.touchDown(2, {1, 1});
    in.touchDown(2, {1, 9});
    EXPECT_TRUE(cap.contains("already down"));
    // This snapshot uses up the Began frame. The repeated down then acts as a move from y 1 to y
    // 9, which the next snapshot reports as Moved.
    EXPECT_EQ(in.snapshot().touchCount(), 1);
    EXPECT_EQ(in.snapshot().touch(0).phase, P::Moved);
}

TEST_F(DesktopInput, LeftButtonIsThePointerAndTouchZero) {
    in.mouseMove({100, 100});
    InputState s = in.snapshot();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_EQ(s.pointerPosition, glm::vec2(100, 100));

    in.mouseDown({100, 100});
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Began});
    EXPECT_EQ(s.touch(0).id, 0);
    EXPECT_TRUE(s.pointerPressed);

    in.mouseMove({100, 160});
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Moved});
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0, 60));
    // 60 pixels up give 6.0, so a pixel counts as 0.1 on the axis.
    EXPECT_FLOAT_EQ(s.verticalAxis, 6.0f);

    in.mouseUp({100, 160});
    s = in.snapshot();
    ASSERT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_FALSE(s.touchScreen);

    // Hovering moves the pointer and its axis, like a desktop mouse axis.
    in.mouseMove({100, 60});
    s = in.snapshot();
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_EQ(s.pointerPosition, glm::vec2(100, 60));
    // From y 160 down to y 60 is -100 pixels, or -10.0, though no button is down and no touch
    // exists.
    EXPECT_FLOAT_EQ(s.verticalAxis, -10.0f);
}

TEST_F(DesktopInput, ClickBetweenTwoFramesIsNotLost) {
    in.mouseDown({40, 40});
    in.mouseUp({40, 40});
    InputState s = in.snapshot();
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(phases(s), std::vector<TouchPhase>{P::Began});
    s = in.snapshot();
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_EQ(phases(s), std::vector<TouchPhase>{P::Ended});
}

TEST_F(DesktopInput, TouchEventsAreRejected) {
    LogCapture cap;
    in.touchDown(0, {1, 1});
    EXPECT_TRUE(cap.contains("not set up for a touch screen"));
    EXPECT_EQ(in.snapshot().touchCount(), 0);
}

// Plays frames until the keyboard swipe is over and returns what the game saw.
std::vector<InputState> runFrames(InputBuilder& in, int frames) {
    // One snapshot per frame with no new events in between, so whatever changes comes from swipes
    // already queued or playing.
    std::vector<InputState> out;
    for (int i = 0; i < frames; ++i) out.push_back(in.snapshot());
    return out;
}

// One swipe key and the whole distance its swipe must cover; y grows upwards, so Up is positive.
struct SwipeCase {
    Key key;
    // 800 / 4 = 200 sideways and 1280 / 4 = 320 up or down.
    glm::vec2 travel; // on an 800x1280 screen: a quarter of the side it runs along
};

// Joins the desktop builder with a parameter, so the one test body below runs once for each key in
// the list.
class InputKeySwipe : public DesktopInput, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(InputKeySwipe, PlaysOneSwipeFromTheCentre) {
    const SwipeCase c = GetParam();
    in.keyDown(c.key);
    // The key is never released. Frame 0 is the landing, frames 1 to swipeFrames are the moves and
    // the next one is the end; the remaining frames show that nothing follows.
    const std::vector<InputState> frames = runFrames(in, 7);

    const glm::vec2 centre(400, 640);
    ASSERT_EQ(phases(frames[0]), std::vector<TouchPhase>{P::Began});
    EXPECT_EQ(frames[0].touch(0).position, centre);
    EXPECT_TRUE(frames[0].pointerPressed);
    glm::vec2 moved(0);
    for (int f = 1; f <= InputBuilder::swipeFrames; ++f) {
        ASSERT_EQ(phases(frames[f]), std::vector<TouchPhase>{P::Moved}) << "frame " << f;
        EXPECT_TRUE(frames[f].pointerHeld);
        moved += frames[f].touch(0).deltaPosition;
    }
    // Compared exactly, so the steps have to add up to the full travel with no rounding left over.
    EXPECT_EQ(moved, c.travel);
    const InputState& last = frames[InputBuilder::swipeFrames + 1];
    ASSERT_EQ(phases(last), std::vector<TouchPhase>{P::Ended});
    EXPECT_EQ(last.touch(0).position, centre + c.travel);
    EXPECT_TRUE(last.pointerReleased);
    // The key is still held: no second swipe.
    EXPECT_EQ(frames[5].touchCount(), 0);
    EXPECT_EQ(frames[6].touchCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ArrowsAndWasd, InputKeySwipe,
                         ::testing::Values(SwipeCase{Key::Left, {-200, 0}}, SwipeCase{Key::A, {-200, 0}},
                                           SwipeCase{Key::Right, {200, 0}}, SwipeCase{Key::D, {200, 0}},
                                           SwipeCase{Key::Up, {0, 320}}, SwipeCase{Key::W, {0, 320}},
                                           SwipeCase{Key::Down, {0, -320}}, SwipeCase{Key::S, {0, -320}}));

// Counts pointer presses, which equals the number of swipes only while no other touch holds the
// pointer; a swipe played beside a held mouse button would not be counted.
int swipesBegun(const std::vector<InputState>& frames) {
    int n = 0;
    for (const InputState& s : frames) n += s.pointerPressed;
    return n;
}

TEST_F(DesktopInput, KeyRepeatMakesOneSwipeButEachPressCounts) {
    in.keyDown(Key::Left);
    std::vector<InputState> frames = runFrames(in, 2);
    // Two frames are enough to have the first swipe under way, so these repeats arrive in the
    // middle of it and must neither restart it nor queue another.
    in.keyDown(Key::Left); // auto-repeat while held
    in.keyDown(Key::Left);
    for (const InputState& s : runFrames(in, 10)) frames.push_back(s);
    EXPECT_EQ(swipesBegun(frames), 1);

    // Two quick presses, even within one frame, queue two swipes (two lane changes).
    in.keyUp(Key::Left);
    in.keyDown(Key::Right);
    in.keyUp(Key::Right);
    in.keyDown(Key::Right);
    // Room for both swipes: the single-swipe test finds the screen empty by its sixth frame, so
    // one takes at most five frames and two at most ten.
    frames = runFrames(in, 12);
    EXPECT_EQ(swipesBegun(frames), 2);
    for (const InputState& s : frames) EXPECT_LE(s.touchCount(), 1) << "swipes must not overlap";
}

TEST_F(DesktopInput, KeySwipeTakesAFreeIdWhileTheMouseIsDown) {
    in.mouseDown({10, 10});
    in.snapshot();
    in.keyDown(Key::Up);
    InputState s = in.snapshot();
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.touch(0).id, 0);
    // The mouse already has id 0, so the swipe gets the next free one and runs beside it as an
    // ordinary second touch.
    EXPECT_EQ(s.touch(1).id, 1);
    EXPECT_EQ(s.pointerPosition, glm::vec2(10, 10)) << "the held mouse stays the pointer";
}

TEST_F(DesktopInput, BackIsPressedForOneFramePerPress) {
    in.keyDown(Key::Escape);
    InputState s = in.snapshot();
    EXPECT_TRUE(s.backPressed);
    EXPECT_TRUE(s.keyHeld(Key::Escape));
    EXPECT_EQ(s.touchCount(), 0) << "Escape is not a swipe key";

    in.keyDown(Key::Escape); // repeat while held
    // The flag follows the change from up to down, not the held state, so a repeat without a
    // release in between gives nothing.
    EXPECT_FALSE(in.snapshot().backPressed);

    in.keyUp(Key::Escape);
    in.keyDown(Key::Escape);
    in.keyUp(Key::Escape); // press and release within one frame still counts
    s = in.snapshot();
    EXPECT_TRUE(s.backPressed);
    // Pressed and held are separate: the press is remembered for this frame although the key is
    // already up again.
    EXPECT_FALSE(s.keyHeld(Key::Escape));
    EXPECT_FALSE(in.snapshot().backPressed);
}

// The flip is height minus y, with no one-pixel shift: y 0 becomes 1280, not 1279. fromTopLeft()
// does the same with the builder's own screen height: 1000 - 250 = 750.
TEST(InputCoordinates, FlipYTurnsTopLeftWindowCoordinatesIntoBottomLeft) {
    EXPECT_EQ(InputBuilder::flipY({10, 0}, 1280), glm::vec2(10, 1280));
    EXPECT_EQ(InputBuilder::flipY({10, 1280}, 1280), glm::vec2(10, 0));
    InputBuilder in;
    in.setScreenSize(800, 1000);
    EXPECT_EQ(in.fromTopLeft({5, 250}), glm::vec2(5, 750));
}

TEST(InputAccess, ReadsTheStateTheFrameLoopStored) {
    InputState s;
    s.touches.push_back({3, TouchPhase::Moved, {1, 2}, {0, 1}});
    s.pointerHeld = true;
    s.backPressed = true;
    s.screenWidth = 640;
    Input::setState(s);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).id, 3);
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_TRUE(Input::backPressed());
    EXPECT_EQ(Input::screenWidth(), 640);
    // The stored state is static and shared by the whole process, so an empty one is put back;
    // otherwise later tests would see this touch and the back press.
    Input::setState(InputState{});
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
} // namespace lw
