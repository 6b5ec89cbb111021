// The game's screen inside the framebuffer: clear of the safe-area insets,
// no wider than a portrait page where asked, and the renderer's and input's
// view of it.
#include "platform/gui/ScreenArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ScreenArea, TheGameRectangleKeepsOutOfTheInsetsAndNoWiderThanAsked) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int width, height;
        lw::SafeInsets insets; // top, right, bottom, left
        float maxAspect;
        lw::Rect expected;
    };
    const Case cases[] = {
        {"nothing to keep clear", 1170, 2532, {}, 0.0f, {0, 0, 1170, 2532}},
        // A 390 x 844 phone at ratio 3: a 47 px status bar, a 34 px home indicator.
        {"a phone's bands", 1170, 2532, {141, 0, 102, 0}, 0.0f, {0, 102, 1170, 2289}},
        {"sideways with a notch", 2532, 1170, {0, 141, 63, 141}, 0.0f, {141, 63, 2250, 1107}},
        {"fractions round to whole pixels", 1000, 2000, {10.4f, 0, 10.6f, 0.5f}, 0.0f, {1, 11, 999, 1979}},
        {"a window wider than portrait", 1000, 640, {}, lw::ScreenArea::portraitAspect, {300, 0, 400, 640}},
        {"a portrait window stays whole", 450, 720, {}, lw::ScreenArea::portraitAspect, {0, 0, 450, 720}},
        {"a tall window stays whole", 450, 1000, {}, lw::ScreenArea::portraitAspect, {0, 0, 450, 1000}},
        {"insets leaving nothing are ignored", 400, 800, {500, 300, 400, 200}, 0.0f, {0, 0, 400, 800}},
        {"unreadable insets count as none", 400, 800, {nan, -5, nan, 0}, 0.0f, {0, 0, 400, 800}},
        {"no framebuffer", 0, 800, {}, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lw::ScreenArea::fit(c.width, c.height, c.insets, c.maxAspect), c.expected);
    }
}

TEST(ScreenArea, TheRendererAndInputSeeTheSetAreaOnlyForItsOwnTarget) {
    lw::ScreenArea::reset();
    EXPECT_EQ(lw::ScreenArea::gameRect(800, 1280), (lw::Rect{0, 0, 800, 1280})) << "nothing set: the whole target";
    EXPECT_EQ(lw::ScreenArea::toGame({5, 6}), glm::vec2(5, 6));

    const lw::Rect game = lw::ScreenArea::update(1170, 2532, {141, 0, 102, 0});
    EXPECT_EQ(lw::ScreenArea::gameRect(1170, 2532), game);
    EXPECT_EQ(lw::ScreenArea::gameRect(800, 1280), (lw::Rect{0, 0, 800, 1280})) << "an offscreen picture of another size";
    EXPECT_EQ(lw::ScreenArea::toGame({100, 102}), glm::vec2(100, 0)) << "the bottom band's top edge is the game's bottom";
    lw::ScreenArea::reset();
}

} // namespace
