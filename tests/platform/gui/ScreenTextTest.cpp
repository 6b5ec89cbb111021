/*
 * Checks where a screen text lands, how it scales, how its tint is applied and how it is ordered
 * against images. Each test gets its own content and a World built on it; text() hangs a
 * ScreenText on a new object whose local x and y are viewport fractions and whose z is the depth.
 * The tests then read the component's rectangle and layout directly, or look at the quads
 * GuiDrawList builds from the whole world.
 */
#include "platform/core/Engine.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

class ScreenTexts : public ::testing::Test {
protected:
    ScreenTexts() : content(open()), world(content.get()) {}
    static std::unique_ptr<Content> open() {
        std::string error;
        auto c = Content::open(LANEWAY_CONTENT_DIR, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    ScreenText* text(const char* s, glm::vec3 pos) {
        Object* o = world.createObject("Money");
        o->transform().setLocalPosition(pos);
        auto* t = o->add<ScreenText>();
        t->text = s;
        t->fontSize = 30;
        return t;
    }
    // Members are built in this order and destroyed in reverse, so content must stay above world:
    // world is constructed from content.get() and has to go first.
    std::unique_ptr<Content> content;
    World world;
};

TEST_F(ScreenTexts, PlacedInViewportFractionsPlusPixelOffsetByAnchor) {
    ScreenText* t = text("1250", {0.5f, 0.9f, 3});
    t->pixelOffset = {10, -4};
    // 0.5 * 1080 + 10 = 550 across and 0.9 * 1920 - 4 = 1724 up.
    EXPECT_EQ(t->screenPoint(1080, 1920), glm::vec2(550, 1724));

    const TextMetrics m = t->fontData().measure("1250", 30);
    t->anchor = TextAnchor::upperLeft;
    Rect r = t->screenRect(1080, 1920);
    EXPECT_FLOAT_EQ(r.x, 550);
    EXPECT_FLOAT_EQ(r.yMax(), 1724);
    EXPECT_FLOAT_EQ(r.width, m.width);
    t->anchor = TextAnchor::lowerRight;
    r = t->screenRect(1080, 1920);
    EXPECT_FLOAT_EQ(r.xMax(), 550);
    EXPECT_FLOAT_EQ(r.y, 1724);

    // The screens' sizing step turns 30 into 40 on a 1080-wide screen; the text grows with it.
    t->fontSize = 40;
    EXPECT_NEAR(t->screenRect(1080, 1920).width, m.width * 40 / 30, 0.01f);
    t->fontSize = 0;
    EXPECT_TRUE(t->layout(1080, 1920).quads.empty());
    EXPECT_FALSE(t->visible());
}

TEST_F(ScreenTexts, ColourIsTheTintAndTextsShareDepthWithImages) {
    ScreenText* t = text("GO", {0.5f, 0.5f, 3});
    Tintable& tint = *t;
    tint.setTint({1, 0, 0, 0.5f});
    EXPECT_EQ(t->color, Color(1, 0, 0, 0.5f));

    TextureLibrary::of(world).add(Texture("Panel", 2, 2));
    Object* below = world.createObject("Below");
    below->transform().setLocalPosition({0.5f, 0.5f, 1});
    below->add<ScreenImage>()->texture = "Panel";
    Object* above = world.createObject("Above");
    above->transform().setLocalPosition({0.5f, 0.5f, 5});
    above->add<ScreenImage>()->texture = "Panel";

    GuiDrawList list;
    list.build(world, 800, 1280);
    // A lower z comes earlier in the list: the image at 1, then G and O at 3, then the image at 5.
    ASSERT_EQ(list.quads().size(), 4u); // image, two glyphs, image
    EXPECT_TRUE(list.quads()[0].texture);
    EXPECT_TRUE(list.quads()[1].atlas);
    EXPECT_EQ(list.quads()[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(list.quads()[3].texture);

    tint.setTint({1, 0, 0, 0});
    // Building again replaces the earlier four quads; the two left are the images.
    list.build(world, 800, 1280);
    EXPECT_EQ(list.quads().size(), 2u) << "alpha 0 hides the text";
}

} // namespace
} // namespace lw
