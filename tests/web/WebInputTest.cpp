// WebInput's event entry points, fed as the page's callbacks would feed them.
#include <gtest/gtest.h>

#include "platform/backends/web/WebInput.h"
#include "platform/input/InputBuilder.h"

namespace lw {
namespace {

class WebInputEvents : public testing::Test {
protected:
    void SetUp() override {
        // A 390 x 844 CSS-pixel phone at a device pixel ratio of 3.
        builder.setScreenSize(1170, 2532);
        input.setScale(3.0, 3.0);
    }
    InputBuilder builder;
    WebInput input{builder};
};

TEST_F(WebInputEvents, PositionsBecomeCanvasPixelsFromTheBottomLeft) {
    builder.setTouchScreen(true);
    input.touchStart(31, 10, 20);
    InputState s = builder.snapshot();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).position, glm::vec2(30, 2532 - 60));
    input.touchMove(31, 10, 0);
    s = builder.snapshot();
    EXPECT_EQ(s.touch(0).position, glm::vec2(30, 2532)) << "the top edge";
    EXPECT_EQ(s.touch(0).deltaPosition, glm::vec2(0, 60)) << "up the screen is +y";
}

TEST_F(WebInputEvents, TheModeFollowsTheDeviceInUse) {
    // A laptop with a touch screen: the mouse first...
    builder.setTouchScreen(false);
    input.mouseDown(100, 100);
    InputState s = builder.snapshot();
    EXPECT_FALSE(s.touchScreen);
    EXPECT_TRUE(s.pointerPressed);

    // ...then a finger while the button is still down: the mouse lets go and the finger leads.
    input.touchStart(5, 50, 50);
    s = builder.snapshot();
    EXPECT_TRUE(s.touchScreen);
    s = builder.snapshot();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).position, glm::vec2(150, 2532 - 150));
    EXPECT_TRUE(s.pointerHeld);

    // A mouse press while a finger is down changes nothing.
    input.mouseDown(300, 300);
    s = builder.snapshot();
    EXPECT_TRUE(s.touchScreen);
    EXPECT_EQ(s.pointerPosition, glm::vec2(150, 2532 - 150));

    // Once the finger is up, a mouse press is the mouse again.
    input.touchEnd(5, 50, 50);
    builder.snapshot();
    input.mouseDown(300, 300);
    s = builder.snapshot();
    EXPECT_FALSE(s.touchScreen);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.pointerPosition, glm::vec2(900, 2532 - 900));
}

TEST_F(WebInputEvents, HidingThePageLetsGoOfEverythingHeld) {
    builder.setTouchScreen(true);
    input.touchStart(1, 10, 10);
    EXPECT_TRUE(input.key("Space", true, false));
    EXPECT_FALSE(input.key("KeyQ", true, false)) << "keys the game does not use stay the page's";
    builder.snapshot();

    input.releaseAll(); // no touchend or keyup will come for these
    InputState s = builder.snapshot();
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(s.keyHeld(Key::Space));

    // Back on the page, the same key and finger work as new.
    input.key("Space", true, false);
    input.touchStart(1, 20, 20);
    s = builder.snapshot();
    EXPECT_TRUE(s.keyPressed(Key::Space));
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.touch(0).phase, TouchPhase::Began);
}

} // namespace
} // namespace lw
