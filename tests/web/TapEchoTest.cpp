/*
 * Queues touches in the builder, passes one snapshot per frame to the echo and compares the whole
 * captured log, so a missing, extra or repeated line fails.
 */
#include <gtest/gtest.h>

#include "platform/backends/web/TapEcho.h"
#include "platform/core/Log.h"
#include "platform/input/InputBuilder.h"

namespace lw {
namespace {

class TapEchoing : public testing::Test {
protected:
    void SetUp() override {
        builder.setScreenSize(1000, 2000); // taps move less than 30 px
        builder.setTouchScreen(true);
    }
    void frame() { echo.observe(builder.snapshot()); }

    InputBuilder builder;
    TapEcho echo;
    LogCapture log;
};

TEST_F(TapEchoing, NamesTapsAndSwipesWhereTheyLandedAndLifted) {
    builder.touchDown(7, {100.4f, 200.6f});
    // About 10.6 px from the start, under the 30 px limit, so a tap; the log gives the rounded
    // start, 100,201.
    builder.touchUp(7, {110.0f, 205.0f}); // within one frame, a little wobble
    frame();
    // A frame without new touches must not log the tap again.
    frame();
    builder.touchDown(8, {500, 300});
    frame();
    builder.touchMove(8, {500, 600});
    frame();
    builder.touchUp(8, {500, 900});
    frame();
    EXPECT_EQ(log.text(), "[input] tap at 100,201\n[input] swipe from 500,300 to 500,900\n");
}

TEST_F(TapEchoing, ACanceledTouchIsNeither) {
    builder.touchDown(1, {10, 10});
    frame();
    builder.touchCancel(1);
    frame();
    builder.touchDown(2, {10, 10});
    frame();
    builder.touchUp(2, {10, 10});
    frame();
    EXPECT_EQ(log.text(), "[input] tap at 10,10\n") << "only the second touch, once";
}

} // namespace
} // namespace lw
