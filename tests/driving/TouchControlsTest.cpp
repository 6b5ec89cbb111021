// Swipes through the real input path into the driving scene's car, and the
// drag-scroll component.
#include "driving/DrivingWorld.h"

#include "driving/SwipeScriptnew.h"
#include "driving/TouchControls.h"

namespace laneway_test {
namespace {

// A touch call on `builder` sets up the input and frame() lets the scene react to it, so a result
// is checked only after a frame has run.
class Swipes : public DrivingWorld {
protected:
    TouchControls* controls() { return component<TouchControls>("TouchControls"); }
    // One press at `from` and one move by `travel` in the next frame, held there.
    void pressAndMove(glm::vec2 from, glm::vec2 travel) {
        // The press gets a frame of its own, so the scene has its starting point before the travel
        // arrives.
        builder.touchDown(1, from);
        frame();
        builder.touchMove(1, from + travel);
        frame();
    }
    void release() {
        builder.touchUp(1, glm::vec2(0));
        frame();
    }
};

// Two conditions are covered: the travel must be longer than the screen width / 25, and it must
// not lie at exactly 45 degrees. Steeper travel is Jump or Duck by the sign of y, flatter travel
// is Left or Right by the sign of x. So (100, 100) is 141 pixels long and still gives Null, while
// (100, 101) gives Jump.
TEST_F(Swipes, ClassificationOnAScreen1080PixelsWide) {
    struct Case {
        glm::vec2 from, travel;
        SwipeDirection expected;
        const char* why;
    };
    // The shortest swipe is 1080 / 25 = 43.2 pixels, exclusive.
    const Case cases[] = {
        {{0, 500}, {43.2f, 0}, SwipeDirection::Null, "exactly the threshold"},
        {{0, 500}, {43.21f, 0}, SwipeDirection::Right, "just past it"},
        {{500, 500}, {30, 30}, SwipeDirection::Null, "42.4 pixels on the diagonal"},
        {{500, 500}, {100, 100}, SwipeDirection::Null, "exactly 45 degrees"},
        {{500, 500}, {-100, -100}, SwipeDirection::Null, "exactly 45 degrees, down and left"},
        {{500, 500}, {100, 101}, SwipeDirection::Jump, "a little steeper"},
        {{500, 500}, {101, 100}, SwipeDirection::Right, "a little flatter"},
        {{500, 500}, {-100, 101}, SwipeDirection::Jump, "steep, up and left"},
        {{500, 500}, {-101, -100}, SwipeDirection::Left, "flat, down and left"},
        {{500, 500}, {100, -101}, SwipeDirection::Duck, "steep, down and right"},
        {{500, 500}, {0, 200}, SwipeDirection::Jump, "straight up: infinite slope"},
        {{500, 500}, {0, -200}, SwipeDirection::Duck, "straight down"},
        {{500, 500}, {-200, 0}, SwipeDirection::Left, "straight left"},
        {{500, 500}, {200, 0}, SwipeDirection::Right, "straight right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A new drive for each case, or the target lane and `upSwiped` could carry over from the
        // case before.
        startDrive(1, 1, false);
        builder.setScreenSize(1080, 1920);
        // Without this the car is still in its intro animation and refuses lane changes, so the
        // Left and Right rows would find the target at 0.
        steerable();
        pressAndMove(c.from, c.travel);
        EXPECT_EQ(controls()->swipeDirection(), c.expected);
        // What reached the car.
        EXPECT_EQ(car->upSwiped, c.expected == SwipeDirection::Jump);
        // Lanes lie 7 apart and the car starts in the middle one, so one sideways swipe ends at -7
        // or 7.
        const float lane = c.expected == SwipeDirection::Left ? -7.0f : c.expected == SwipeDirection::Right ? 7.0f : 0.0f;
        EXPECT_EQ(car->targetPos().x, lane);
        release();
    }
}

TEST_F(Swipes, OnePressGivesOneSwipeInTheFrameItGoesFarEnough) {
    startDrive(1, 1, false);
    steerable();
    const glm::vec2 from(400, 600);
    builder.touchDown(1, from);
    frame();
    builder.touchMove(1, from + glm::vec2(-20, 0)); // 20 of the 32 pixels an 800-wide screen needs
    frame();
    EXPECT_EQ(car->targetPos().x, 0.0f);
    // Distance counts from the press, not from the last frame: this move adds only 20 pixels, but
    // the total of 40 passes 32.
    builder.touchMove(1, from + glm::vec2(-40, 0));
    frame();
    EXPECT_EQ(car->targetPos().x, -7.0f) << "dispatched in the frame the finger got far enough";
    EXPECT_LT(body->transform().localPosition().x, 0.0f) << "and the car already moves in that frame";
    // The same press swept back right, far: nothing more.
    builder.touchMove(1, from + glm::vec2(400, 0));
    // The finger is now 440 pixels right of its last position, so a second swipe within the same
    // press would bring the car back to 0.
    frame();
    builder.touchMove(1, from + glm::vec2(350, 200));
    frame();
    EXPECT_EQ(car->targetPos().x, -7.0f);
    builder.touchUp(1, from + glm::vec2(350, 200));
    frame();
    // A press released short of the distance gives nothing; the next full one does.
    builder.touchDown(1, from);
    frame();
    builder.touchMove(1, from + glm::vec2(25, 0));
    frame();
    builder.touchUp(1, from + glm::vec2(25, 0));
    frame();
    EXPECT_EQ(car->targetPos().x, -7.0f);
    swipeRight();
    EXPECT_EQ(car->targetPos().x, 0.0f);
}

TEST_F(Swipes, KeyboardArrowsAndTheMouseSwipeToo) {
    startDrive(1, 1, false);
    steerable();
    builder.setTouchScreen(false);
    builder.keyDown(lw::Key::Left);
    frame();
    builder.keyUp(lw::Key::Left);
    frames(5);
    EXPECT_EQ(car->targetPos().x, -7.0f);
    builder.mouseDown({400, 600});
    frame();
    builder.mouseMove({520, 610});
    frame();
    builder.mouseUp({520, 610});
    frame();
    EXPECT_EQ(car->targetPos().x, 0.0f);
}

// The mission is still paused and the car still animating at first, so it is the car that turns
// the lane change down, not the touch input.
TEST_F(Swipes, WorkWhileTheGameIsFrozenAndDuringTheIntro) {
    startDrive(1, 1, false);
    EXPECT_EQ(gm->_status, gameStatus::paused);
    ASSERT_EQ(car->_state, CarState::animating);
    swipeLeft();
    EXPECT_EQ(car->targetPos().x, 0.0f) << "the car refuses lane changes while animating";
    swipeUp();
    EXPECT_TRUE(car->upSwiped) << "but an up swipe still counts";
    // A tutorial freeze: time stands still, the swipe still reaches the car.
    steerable();
    world->setTimeScale(0.0f);
    const glm::vec3 before = body->transform().localPosition();
    swipeRight();
    EXPECT_EQ(car->targetPos().x, 7.0f);
    EXPECT_EQ(body->transform().localPosition(), before) << "the car itself waits for time to run";
}

TEST_F(Swipes, DoNothingOnceTheMissionHasEnded) {
    for (gameStatus end : {gameStatus::failed, gameStatus::completed}) {
        SCOPED_TRACE(lw::enumName(end));
        startDrive(1, 1, false);
        steerable();
        // A press that began in play and ends after the mission did.
        builder.touchDown(1, {400, 600});
        frame();
        // The status changes while the finger is down, after a press that was made in play. The
        // 200-pixel move that follows would otherwise be a clear Left.
        gm->_status = end;
        builder.touchMove(1, {200, 600});
        frame();
        builder.touchUp(1, {200, 600});
        frame();
        swipeLeft();
        swipeUp();
        EXPECT_EQ(car->targetPos().x, 0.0f);
        EXPECT_FALSE(car->upSwiped);
        EXPECT_EQ(component<TouchControls>("TouchControls")->swipeDirection(), SwipeDirection::Null);
    }
}

TEST_F(Swipes, DragScrollGlidesToItsUpperLimitAndFollowsFingersWithinItsLimits) {
    // The component gets a world of its own, so `run` has to step it and hand it the input.
    std::unique_ptr<lw::World> w = std::make_unique<lw::World>(content.get());
    lw::Object* page = w->createObject("Page");
    page->transform().setPosition({1, 2, 3});
    auto* scroll = page->add<SwipeScriptnew>();
    scroll->_min = -5.0f;
    scroll->_max = 5.0f;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const lw::InputState s = builder.snapshot();
            w->frame(dt, &s);
        }
    };
    // One frame is enough for the target; the page itself glides after it, hence the 120 frames
    // below.
    run(1);
    EXPECT_EQ(scroll->target(), glm::vec3(5, 2, 3)) << "the moved coordinate starts at the upper limit";
    run(120);
    EXPECT_NEAR(page->transform().position().x, 5.0f, 0.01f);
    // Two fingers dragging left far beyond the range.
    builder.touchDown(1, {700, 600});
    builder.touchDown(2, {700, 300});
    run(1);
    // Twenty steps of 60 pixels take both fingers from x = 700 to -500. The limit is checked after
    // each step, since a check at the end alone would miss a target that overshot and came back.
    for (int i = 1; i <= 20; ++i) {
        builder.touchMove(1, {700.0f - 60.0f * float(i), 600});
        builder.touchMove(2, {700.0f - 60.0f * float(i), 300});
        run(1);
        EXPECT_GE(scroll->target().x, -5.0f);
    }
    EXPECT_FLOAT_EQ(scroll->target().x, -5.0f);
    run(120);
    EXPECT_NEAR(page->transform().position().x, -5.0f, 0.01f);
    EXPECT_FLOAT_EQ(page->transform().position().y, 2.0f) << "the other axes stay";
}

} // namespace
} // namespace laneway_test
