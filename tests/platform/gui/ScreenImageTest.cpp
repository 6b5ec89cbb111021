/*
 * Checks images placed straight on the screen without a canvas. A position and scale in screen
 * fractions combine with an inset in pixels to give the rectangle, which then serves hit tests,
 * overlays and the draw list. The tint, the enabled flag and the texture name decide whether and
 * how an image is drawn, and depth sets the order. The image() helper builds the objects for most
 * tests; others load them from scene text or collect them through GuiDrawList.
 */
#include "platform/core/Engine.h"
#include "platform/core/Dump.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// The texture is only a name at this point. Rectangle, hit and visibility tests work without a
// texture of that name in the library, so only the draw list test adds one.
ScreenImage* image(World& w, const char* name, glm::vec3 pos, glm::vec3 scale, Rect inset, Object* parent = nullptr) {
    Object* o = w.createObject(name, parent);
    o->transform().setLocalPosition(pos);
    o->transform().setLocalScale(scale);
    auto* s = o->add<ScreenImage>();
    s->texture = "Tex";
    s->pixelInset = inset;
    return s;
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// Along each axis the start is (position - scale / 2) * screen + inset offset, and the length is
// scale * screen + inset length. For the shrunk case at width 800, x is (0.5 + 0.01) * 800 = 408
// and the width is 200 - 16 = 184. A negative scale thus takes a share of the screen off the
// inset, which is why the same image shrinks by more pixels on the phone.
TEST(ScreenImage, RectangleFromPositionScaleAndInset) {
    struct Case {
        const char* what;
        glm::vec3 pos, scale;
        Rect inset;
        float screenW, screenH;
        Rect expected;
    };
    const Case cases[] = {
        // Scale (0, 0, 1): exactly the pixel inset, offset from the position.
        {"inset only, reference page", {0.5f, 0.25f, 0}, {0, 0, 1}, {0, 0, 200, 100}, 800, 1280, {400, 320, 200, 100}},
        {"inset only, phone", {0.5f, 0.25f, 0}, {0, 0, 1}, {0, 0, 200, 100}, 1080, 1920, {540, 480, 200, 100}},
        {"inset with offset", {0.5f, 0.5f, 0}, {0, 0, 1}, {-100, -50, 200, 100}, 1080, 1920, {440, 910, 200, 100}},
        // The pressed look: 1% of the screen off every side.
        {"shrunk, reference page", {0.5f, 0.25f, 0}, {-0.02f, -0.02f, 1}, {0, 0, 200, 100}, 800, 1280,
         {408, 332.8f, 184, 74.4f}},
        {"shrunk, phone", {0.5f, 0.25f, 0}, {-0.02f, -0.02f, 1}, {0, 0, 200, 100}, 1080, 1920,
         {550.8f, 499.2f, 178.4f, 61.6f}},
        // Scale alone: a rectangle of screen fractions centred on the position.
        {"full screen by scale", {0.5f, 0.5f, 0}, {1, 1, 1}, {0, 0, 0, 0}, 1080, 1920, {0, 0, 1080, 1920}},
        {"quarter by scale", {0.25f, 0.75f, 0}, {0.5f, 0.5f, 1}, {0, 0, 0, 0}, 800, 1280, {0, 640, 400, 640}},
    };
    for (const Case& c : cases) {
        World w;
        ScreenImage* s = image(w, "I", c.pos, c.scale, c.inset);
        SCOPED_TRACE(c.what);
        expectRect(s->screenRect(c.screenW, c.screenH), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

// The left and bottom edges belong to the rectangle, the right and top edges do not: x 540 is
// inside, x 740 is outside.
TEST(ScreenImage, ContainmentIsHalfOpen) {
    World w;
    ScreenImage* s = image(w, "I", {0.5f, 0.5f, 0}, {0, 0, 1}, {0, 0, 200, 100});
    // Rect on 1080 x 1920: x 540..740, y 960..1060.
    struct Case {
        glm::vec2 p;
        bool inside;
    } cases[] = {
        {{540, 960}, true},      {{739.9f, 1059.9f}, true}, {{740, 960}, false},
        {{540, 1060}, false},    {{539.99f, 1000}, false},  {{600, 959.99f}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(s->contains(c.p, 1080, 1920), c.inside) << c.p.x << ", " << c.p.y;

    // Two images sharing an edge never both claim a point on it.
    ScreenImage* right = image(w, "R", {0.5f, 0.5f, 0}, {0, 0, 1}, {200, 0, 200, 100});
    // The second image is offset by 200 pixels and starts at 740, exactly where the first one
    // ends, so the shared edge goes to the right-hand image alone.
    EXPECT_FALSE(s->contains({740, 1000}, 1080, 1920));
    EXPECT_TRUE(right->contains({740, 1000}, 1080, 1920));

    // Shrunk past nothing: no point is inside.
    s->pixelInset = {0, 0, 10, 10};
    // The width becomes 10 - 21.6 = -11.6 and the height 10 - 38.4 = -28.4, so the edges change
    // places: x runs from 550.8 back to 539.2. The point tested lies between the swapped edges, so
    // code that put them back in order would wrongly report a hit.
    s->transform().setLocalScale({-0.02f, -0.02f, 1});
    EXPECT_FALSE(s->contains({545, 965}, 1080, 1920));
}

TEST(ScreenImage, TintIsNeutralAtHalfAndAlphaZeroHides) {
    World w;
    ScreenImage* s = image(w, "I", {0.5f, 0.5f, 0}, {0, 0, 1}, {0, 0, 10, 10});
    EXPECT_EQ(s->tint(), Color(0.5f, 0.5f, 0.5f, 0.5f)) << "a new image draws its texture unchanged";
    // The draw colour is the tint doubled, which makes 0.5 neutral and leaves room to brighten as
    // well as darken.
    EXPECT_EQ(s->drawColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(s->visible());

    // Tints are set through the Tintable interface and read back from the image, so both must
    // reach the same colour.
    Tintable& t = *s;
    t.setTint({0.5f, 0.25f, 0.5f, 0.25f}); // the "DontSelect" press look: partly transparent
    // Doubling takes green from 0.25 to 0.5 and alpha from 0.25 to 0.5.
    EXPECT_EQ(s->drawColor(), Color(1, 0.5f, 1, 0.5f));
    t.setTint({1, 1, 1, 1});
    EXPECT_EQ(s->drawColor(), Color(2, 2, 2, 1)) << "brightens; alpha caps at opaque";
    t.setTint({0.5f, 0.5f, 0.5f, 0});
    EXPECT_FALSE(s->visible());

    // Alpha is put back first, so that the next check fails to show the image because of the
    // enabled flag alone. The flag is restored in the same way before the texture name is cleared.
    t.setTint({0.5f, 0.5f, 0.5f, 0.5f});
    s->setEnabled(false);
    EXPECT_FALSE(s->visible());
    s->setEnabled(true);
    s->texture.clear();
    EXPECT_FALSE(s->visible()) << "no texture, nothing drawn";
    EXPECT_EQ(s->textureSize(), glm::ivec2(0));
}

TEST(ScreenImage, TextureSizeComesFromTheLibraryWithoutBaking) {
    World w;
    TextureLibrary::of(w).addRecipes("test.json", R"({"Wide": {"kind": "solid", "size": [1600, 200], "color": "#ffffff"}})");
    ScreenImage* s = image(w, "I", {0, 0, 0}, {0, 0, 1}, {});
    s->texture = "Wide";
    // The test supplies a recipe and no pixels, so the size has to come from the recipe's own size
    // entry.
    EXPECT_EQ(s->textureSize(), glm::ivec2(1600, 200));
}

TEST(ScreenImage, OverlayChildCoversItsParentAndDrawsInFront) {
    // The selection overlay: the pressed image's pixel rectangle, made a child
    // of it at local (0, 0, 10).
    World w;
    ScreenImage* button = image(w, "Button", {0.3f, 0.6f, 2}, {0, 0, 1}, {0, 0, 150, 60});
    ScreenImage* overlay = image(w, "SelectionEffect", {0.9f, 0.1f, 0}, {0, 0, 1}, {});
    // The parent's scale is 0 along x and y, so keeping the world placement would mean dividing by
    // zero. The overlay keeps its local values instead and then gets a local position. The
    // parent's z scale of 1 lets the offset of 10 through whole, which puts the overlay in front.
    overlay->object().setParent(&button->object(), false);
    overlay->transform().setLocalPosition({0, 0, 10});
    overlay->pixelInset = button->pixelInset;
    // Both scales are 0 across the screen, so the rectangle is the shared inset placed at the
    // shared position. The comparison is exact, without a tolerance.
    EXPECT_EQ(overlay->screenRect(1080, 1920), button->screenRect(1080, 1920));
    EXPECT_GT(overlay->depth(), button->depth());
}

TEST(ScreenImage, LoadsFromSceneDataAndCollectsActiveImagesInSceneOrder) {
    auto content = Content::empty();
    // Three ways of being off are covered. Hidden is not switched off itself but sits under an
    // inactive parent, so it is left out; Off is an active object whose image is disabled, so it
    // is still collected.
    content->addSceneText("Menu", R"({"objects": [
        {"name": "Play", "position": [0.5, 0.5, 1], "scale": [0, 0, 1], "components": [
            {"type": "ScreenImage", "texture": "ButtonPlay", "color": [0.5, 0.5, 0.5, 0.25],
             "pixelInset": {"x": -50, "y": -20, "width": 100, "height": 40}}]},
        {"name": "Panel", "active": false, "children": [
            {"name": "Hidden", "components": [{"type": "ScreenImage"}]}]},
        {"name": "Off", "components": [{"type": "ScreenImage", "enabled": false}]}
    ]})");
    World w(content.get());
    std::string error;
    ASSERT_TRUE(w.loadSceneNow("Menu", &error)) << error;
    const auto all = ScreenImage::allActive(w);
    ASSERT_EQ(all.size(), 2u) << "inactive objects are left out, disabled images are not";
    EXPECT_EQ(all[0]->object().name(), "Play");
    EXPECT_EQ(all[1]->object().name(), "Off");
    EXPECT_EQ(all[0]->pixelInset, (Rect{-50, -20, 100, 40}));
    EXPECT_EQ(all[0]->color.a, 0.25f);
    const auto dumped = dumpObject(all[0]->object());
    // The dump has to show the field under the same name that the scene text uses for it.
    EXPECT_NE(dumped.dump().find("\"pixelInset\""), std::string::npos);
}

// The images are created out of depth order, so creation order alone would fail. The two at depth
// 0 must keep the order in which they were created, which calls for a sort that leaves equal
// depths in place. Each image has its own size, so its rectangle tells which one a quad belongs
// to.
TEST(GuiDrawList, ScreenElementsDrawByDepthThenScenesOrder) {
    World w;
    // The texture has to be in the library here, because the quad's texture is compared with the
    // entry found there.
    TextureLibrary::of(w).add(Texture("Tex", 2, 2));
    ScreenImage* front = image(w, "Front", {0.5f, 0.5f, 5}, {0, 0, 1}, {0, 0, 10, 10});
    ScreenImage* back = image(w, "Back", {0.5f, 0.5f, -1}, {0, 0, 1}, {0, 0, 20, 20});
    ScreenImage* tieA = image(w, "TieA", {0.1f, 0.1f, 0}, {0, 0, 1}, {0, 0, 30, 30});
    ScreenImage* tieB = image(w, "TieB", {0.1f, 0.1f, 0}, {0, 0, 1}, {0, 0, 40, 40});
    ScreenImage* hidden = image(w, "Hidden", {0.5f, 0.5f, 9}, {0, 0, 1}, {0, 0, 50, 50});
    // At depth 9 this image would come last if it were drawn. Its zero alpha keeps it out, which
    // leaves four quads for five images.
    hidden->color.a = 0;

    GuiDrawList list;
    list.build(w, 100, 100);
    ASSERT_EQ(list.quads().size(), 4u);
    EXPECT_EQ(list.quads()[0].rect, back->screenRect(100, 100));
    EXPECT_EQ(list.quads()[1].rect, tieA->screenRect(100, 100));
    EXPECT_EQ(list.quads()[2].rect, tieB->screenRect(100, 100));
    EXPECT_EQ(list.quads()[3].rect, front->screenRect(100, 100));
    EXPECT_EQ(list.quads()[3].texture, TextureLibrary::of(w).find("Tex"));
    EXPECT_EQ(list.quads()[3].color, Color(1, 1, 1, 1));
}

} // namespace
} // namespace lw
