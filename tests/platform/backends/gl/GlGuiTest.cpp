// The 2D pass: screen images and texts, canvas images and the fade layer on screen.
#include "GlFixture.h"

#ifdef LANEWAY_GL_TESTS

#include "platform/gui/Canvas.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/gui/UIImage.h"
#include "platform/render/TextureLibrary.h"
#include "platform/tween/ScreenFade.h"

namespace lw::gltest {
namespace {

// Adds two small textures and a main camera to the GL fixture's world. Tests place pictures with
// image(), draw with render() and sample the result with at() or block().
class Gui : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // The skip in the base SetUp returns from that function alone, so control comes back here
        // with no context and no world. Going on would dereference a null world.
        if (!context) return;
        // Four 2 x 2 blocks: red, green (bottom row), blue, half see-through white (top row).
        Texture t("Quads", 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                t.setPixel(x, y, y < 2 ? (x < 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1))
                                       : (x < 2 ? Color(0, 0, 1, 1) : Color(1, 1, 1, 0.5f)));
        TextureLibrary::of(*world).add(t);
        Texture white("Plain", 2, 2);
        for (int i = 0; i < 4; ++i) white.setPixel(i % 2, i / 2, {1, 1, 1, 1});
        TextureLibrary::of(*world).add(white);
        addCamera(); // its background is what shows through
    }

    // An image of exactly `inset` pixels: scale (0, 0, 1) at the lower-left corner.
    ScreenImage* image(const char* texture, Rect inset, float depth, Color tint = {0.5f, 0.5f, 0.5f, 0.5f}) {
        Object* o = world->createObject(texture);
        o->transform().setLocalPosition({0, 0, depth});
        o->transform().setLocalScale({0, 0, 1});
        auto* s = o->add<ScreenImage>();
        s->texture = texture;
        // The rectangle is in pixels from the lower-left corner as x, y, width and height; the z
        // of the object's position serves as the depth.
        s->pixelInset = inset;
        s->color = tint;
        return s;
    }

    // The middle of each block of the "Quads" image at (8, 16), 32 x 32.
    Rgba block(int column, int row) const { return at(8 + 8 + 16 * column, 16 + 8 + 16 * row); }
};

TEST_F(Gui, AScreenImageTintScalesItsTextureWithHalfAsNeutral) {
    const Rgba bg = bytes(kBackground);
    // The expected colour of `c` blended with opacity `a` over the background. White at 0.5 over
    // (51, 102, 153) gives (153, 179, 204).
    auto over = [&](Rgba c, float a) {
        return Rgba{int(std::lround(c.r * a + bg.r * (1 - a))), int(std::lround(c.g * a + bg.g * (1 - a))),
                    int(std::lround(c.b * a + bg.b * (1 - a))), 255};
    };
    struct Case {
        const char* what;
        Color tint;
        Rgba red, green, blue, half; // the four blocks
    };
    // A tint counts double, so 0.5 leaves a channel alone and 0.25 halves it: 255 becomes 128.
    // Alpha works alike, and 0.25 turns the half see-through block from 0.5 into 0.25. In the
    // white case that block comes out fully white because the doubled colour, 2, is weighted by
    // alpha 0.5 before it saturates. Clamping it to 1 first would give (153, 179, 204).
    const Case cases[] = {
        {"neutral grey: the texture unchanged", {0.5f, 0.5f, 0.5f, 0.5f}, {255, 0, 0, 255}, {0, 255, 0, 255},
         {0, 0, 255, 255}, over({255, 255, 255, 255}, 0.5f)},
        {"white doubles (and saturates)", {1, 1, 1, 0.5f}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
         {255, 255, 255, 255}},
        {"red channel halved", {0.25f, 0.5f, 0.5f, 0.5f}, {128, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
         {89, 179, 204, 255}},
        {"alpha 0.25: half see-through", {0.5f, 0.5f, 0.5f, 0.25f}, over({255, 0, 0, 255}, 0.5f),
         over({0, 255, 0, 255}, 0.5f), over({0, 0, 255, 255}, 0.5f), over({255, 255, 255, 255}, 0.25f)},
        {"alpha 0: nothing", {0.5f, 0.5f, 0.5f, 0.0f}, bg, bg, bg, bg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenImage* s = image("Quads", {8, 16, 32, 32}, 0, c.tint);
        render();
        EXPECT_TRUE(near(block(0, 0), c.red));
        EXPECT_TRUE(near(block(1, 0), c.green));
        EXPECT_TRUE(near(block(0, 1), c.blue));
        EXPECT_TRUE(near(block(1, 1), c.half));
        EXPECT_TRUE(near(at(4, 4), bg, 0)) << "outside the image";
        // The image has to go before the next case puts its own in the same place, or both would
        // blend together. The frame of zero length runs the world without letting time pass.
        world->destroy(&s->object());
        world->frame(0.0f);
    }
}

TEST_F(Gui, ScreenImagesDrawInDepthOrderWhateverTheirCreationOrder) {
    struct Case {
        float redDepth, blueDepth;
        Rgba top;
    };
    // The larger z lies on top, also below zero: -3 covers -4. Blue is created first in each case,
    // so drawing in creation order would fail the first one.
    const Case cases[] = {{1, 2, {0, 0, 255, 255}}, {2, 1, {255, 0, 0, 255}}, {-3, -4, {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "red at " << c.redDepth << ", blue at " << c.blueDepth);
        freshWorld();
        // The textures from SetUp belonged to the world just replaced, so this one needs its own
        // "Plain".
        TextureLibrary::of(*world).add([] {
            Texture t("Plain", 1, 1);
            t.setPixel(0, 0, {1, 1, 1, 1});
            return t;
        }());
        // Blue covers pixels 10..29 and red 15..34 on both axes. So (20, 20) lies in both, (12,
        // 12) in blue alone and (32, 32) in red alone.
        image("Plain", {10, 10, 20, 20}, c.blueDepth, {0, 0, 0.5f, 0.5f});
        image("Plain", {15, 15, 20, 20}, c.redDepth, {0.5f, 0, 0, 0.5f});
        render();
        EXPECT_TRUE(near(at(20, 20), c.top, 1)) << "where they overlap";
        EXPECT_TRUE(near(at(12, 12), {0, 0, 255, 255}, 1));
        EXPECT_TRUE(near(at(32, 32), {255, 0, 0, 255}, 1));
    }
}

TEST_F(Gui, TextDrawsItsGlyphsInItsColourInOneDraw) {
    // The real game font, from the content bundle the build assembles.
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    world.reset();
    // The world gets a plain pointer to `content`, a local that is destroyed before TearDown runs.
    // That is why the world is dropped by hand at the end of the test.
    world = std::make_unique<World>(content.get());
    addCamera();
    Object* o = world->createObject("Label");
    o->transform().setLocalPosition({0.5f, 0.5f, 0});
    auto* text = o->add<ScreenText>();
    text->text = "HI";
    text->fontSize = 24;
    text->anchor = TextAnchor::middleCenter;
    text->color = {1, 1, 0, 1};
    render();
    const Rect r = text->screenRect(kWidth, kHeight);
    int inked = 0, strays = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Tests the pixel's centre, half a pixel in from its corner.
            const bool inside = r.contains({x + 0.5f, y + 0.5f});
            const Rgba p = at(x, y);
            // Just nearly pure yellow counts as ink, so the blended pixels at glyph edges are left
            // out. Outside the text's rectangle even the slightest change from the background is a
            // stray.
            if (inside && near(p, {255, 255, 0, 255}, 8)) ++inked;
            if (!inside && !near(p, bytes(kBackground), 0)) ++strays;
        }
    EXPECT_GT(inked, 20) << "solid glyph strokes";
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    // One quad for each of the two letters, both in the single draw call.
    EXPECT_EQ(renderer->lastFrameStats().guiQuads, 2);
    world.reset(); // before its content
}

TEST_F(Gui, ACanvasImageDrawsTheFilledPartOfItsPicture) {
    Object* canvas = world->createObject("Canvas");
    canvas->add<Canvas>();
    Object* bar = world->createObject("Bar", canvas);
    auto* img = bar->add<UIImage>();
    img->picture = "Plain";
    img->anchor = {0.5f, 0.5f};
    img->size = {800, 1280}; // the whole reference page
    img->color = {0, 1, 0, 1};
    // Half filled, the bar ends at the middle of the screen. The checks look a quarter of the
    // width to either side, at x = 12 and x = 36.
    img->fillAmount = 0.5f;
    render();
    EXPECT_TRUE(near(at(kWidth / 4, kHeight / 2), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(near(at(kWidth * 3 / 4, kHeight / 2), bytes(kBackground), 0));
}

TEST_F(Gui, TheFadeLayerCoversEverythingAtOpacityOne) {
    // A mesh and a screen image lie under the fade, so both the 3D and the 2D picture have to be
    // covered.
    addMesh("box", {0, 0, 5}, unlit({1, 0, 0, 1}));
    image("Quads", {8, 16, 32, 32}, 5);
    auto* fade = world->createObject("Fade")->add<ScreenFade>();
    fade->color = {0, 1, 0, 1};
    struct Case {
        float opacity;
        Rgba corner, image;
    };
    const Rgba bg = bytes(kBackground);
    // `corner` shows the background and `image` the red block of "Quads". At half opacity the
    // background (51, 102, 153) mixes with green to about (25, 178, 76); the default tolerance of
    // 2 absorbs the integer division.
    const Case cases[] = {
        {1.0f, {0, 255, 0, 255}, {0, 255, 0, 255}},
        {0.5f, {bg.r / 2, (bg.g + 255) / 2, bg.b / 2, 255}, {128, 128, 0, 255}},
        {0.0f, bg, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "opacity " << c.opacity);
        fade->opacity = c.opacity;
        render();
        EXPECT_TRUE(near(at(0, 0), c.corner));
        EXPECT_TRUE(near(block(0, 0), c.image));
    }
    // Every pixel at full opacity, so a gap at an edge cannot hide.
    fade->opacity = 1.0f;
    render();
    int uncovered = 0;
    // Zero tolerance: a pixel that lets even a trace of the scene through counts as uncovered.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) uncovered += !near(at(x, y), {0, 255, 0, 255}, 0);
    EXPECT_EQ(uncovered, 0);
}

} // namespace
} // namespace lw::gltest

#endif
