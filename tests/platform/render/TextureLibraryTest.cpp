/*
 * Checks textures made from JSON recipes, from parsing and single texels up to letting pixels go
 * and baking them over several frames. Recipes go into a world's TextureLibrary, find() returns
 * the texture, and a bad or unknown name gives a magenta fallback with a log line. Baking ahead is
 * a pipeline: prepareScene() queues a scene's textures, World::frame() bakes some of them, and
 * takeBakedAhead() hands over the finished ones. Its switches, and the one for letting pixels go,
 * are static and so outlive a world, which is why the tests set them through small guard objects
 * that put them back.
 */
#include "platform/core/Engine.h"
#include "platform/core/Content.h"
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lw {
namespace {

// Red is in the highest byte and alpha in the lowest, the order rgba() returns. The tests look for
// this in texel (0, 0) to tell the fallback from a real texture.
constexpr uint32_t magenta = 0xFF00FFFFu;

uint32_t rgba(const Texture& t, int x, int y) { return t.rgba(x, y); }

TEST(TextureRecipes, SolidAndGradients) {
    World w;
    auto& lib = TextureLibrary::of(w);
    ASSERT_TRUE(lib.addRecipes("test.json", R"({
        "Red": {"kind": "solid", "size": [4, 2], "color": "#ff0000"},
        "Up": {"kind": "linearGradient", "size": [2, 100], "from": "#000000", "to": "#ffffff"},
        "Across": {"kind": "linearGradient", "size": [100, 2], "from": [0, 0, 1], "to": [1, 0, 0], "angle": 0},
        "Glow": {"kind": "radialGradient", "size": [64, 64], "inner": "#ffffffff", "outer": "#ffffff00"},
        "Smooth": {"kind": "linearGradient", "size": [800, 1280], "resolution": 0.1, "from": "#000000", "to": "#ffffff"}
    })"));
    const Texture* red = lib.find("Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->width(), 4);
    EXPECT_EQ(red->height(), 2);
    EXPECT_EQ(rgba(*red, 3, 1), 0xFF0000FFu);

    // No angle is given for this one, so it shows the default direction: upwards, with row 0 at
    // the bottom.
    const Texture& up = *lib.find("Up");
    EXPECT_LT(up.pixel(0, 0).r, 0.01f) << "the gradient starts at the bottom row";
    EXPECT_GT(up.pixel(0, 99).r, 0.99f);
    EXPECT_NEAR(up.pixel(1, 50).r, 0.5f, 0.02f);

    // Angle 0 runs from left to right, so the blue "from" is at column 0 and the red "to" at
    // column 99.
    const Texture& across = *lib.find("Across");
    EXPECT_GT(across.pixel(0, 0).b, 0.99f);
    EXPECT_GT(across.pixel(99, 1).r, 0.99f);

    const Texture& glow = *lib.find("Glow");
    EXPECT_GT(glow.pixel(32, 32).a, 0.95f);
    EXPECT_LT(glow.pixel(0, 0).a, 0.01f);

    const Texture& smooth = *lib.find("Smooth");
    // At a resolution of 0.1 the texture stores 80 by 128 texels, but width() and size() still
    // answer 800 by 1280. Code that indexes texels needs dataWidth() and dataHeight().
    EXPECT_EQ(smooth.width(), 800) << "screens size images by the authored size";
    EXPECT_EQ(smooth.dataWidth(), 80);
    EXPECT_EQ(smooth.dataHeight(), 128);
    EXPECT_EQ(lib.size("Smooth"), glm::ivec2(800, 1280));
}

TEST(TextureRecipes, PanelHasRoundCornersBorderAndFill) {
    World w;
    auto& lib = TextureLibrary::of(w);
    ASSERT_TRUE(lib.addRecipes("test.json", R"({"Panel": {"kind": "panel", "size": [100, 60], "fill": "#0000ff",
        "border": "#ffffff", "borderWidth": 5.5, "radius": 20}})"));
    const Texture& t = *lib.find("Panel");
    // The corner's circle has its centre at (20, 20) and a radius of 20. This texel's middle,
    // (0.5, 0.5), is about 27.6 away, so it is fully clear.
    EXPECT_EQ(t.pixel(0, 0).a, 0.0f) << "outside the rounded corner";
    EXPECT_EQ(rgba(t, 50, 30), 0x0000FFFFu) << "fill in the middle";
    EXPECT_EQ(rgba(t, 50, 2), 0xFFFFFFFFu) << "border along the bottom edge";
    EXPECT_EQ(rgba(t, 2, 30), 0xFFFFFFFFu) << "border along the left edge";
    // Column 5 covers x from 5 to 6 and the border ends at 5.5, so the texel is about half white
    // and half blue. Blue is full in both, and red lands near 0.5.
    const Color edge = t.pixel(5, 30); // where border meets fill: antialiased between them
    EXPECT_GT(edge.b, 0.9f);
    EXPECT_GT(edge.r, 0.1f);
    EXPECT_LT(edge.r, 0.9f);
}

TEST(TextureRecipes, IconsAreCentredAntialiasedShapes) {
    World w;
    auto& lib = TextureLibrary::of(w);
    ASSERT_TRUE(lib.addRecipes("test.json", R"({
        "Star": {"kind": "icon", "shape": "star", "size": [96, 96], "color": "#ffd43b", "outline": "#000000", "outlineWidth": 4},
        "Pause": {"kind": "icon", "shape": "pause", "size": [64, 64], "color": "#ffffff"},
        "Left": {"kind": "icon", "shape": "arrow", "size": [64, 64], "color": "#ffffff", "rotation": 180}
    })"));
    const Texture& star = *lib.find("Star");
    EXPECT_EQ(rgba(star, 48, 48), 0xFFD43BFFu) << "filled at the centre";
    EXPECT_EQ(star.pixel(2, 93).a, 0.0f) << "clear in the corner";
    // Rows count upwards, so row 89 is near the top: past the star's fill but still within its 4
    // texel outline.
    EXPECT_EQ(rgba(star, 48, 89), 0x000000FFu) << "outline above the top point";
    bool partial = false; // antialiased: some edge pixels are partly covered
    for (int x = 0; x < 96; ++x) {
        const float a = star.pixel(x, 30).a;
        partial = partial || (a > 0.05f && a < 0.95f);
    }
    EXPECT_TRUE(partial);

    const Texture& pause = *lib.find("Pause");
    EXPECT_EQ(pause.pixel(32, 32).a, 0.0f) << "the gap between the bars";
    // Columns 21 and 43 lie 11 to either side of column 32, so this checks that the bars are
    // placed evenly about the gap.
    EXPECT_EQ(rgba(pause, 21, 32), 0xFFFFFFFFu);
    EXPECT_EQ(rgba(pause, 43, 32), 0xFFFFFFFFu);

    // The recipe turns the arrow by 180 degrees, so without a rotation it points right.
    const Texture& left = *lib.find("Left");
    EXPECT_EQ(left.pixel(4, 32).a, 1.0f) << "the head points left";
    EXPECT_EQ(left.pixel(60, 50).a, 0.0f);
}

TEST(TextureRecipes, BadRecipesLogTheFileAndEntryAndShowTheFallback) {
    struct Case {
        const char* recipe;
        const char* message;
        // The size the fallback should have. It is the recipe's own where that could be read, and
        // 64 by 64 where the size is out of range or the entry is not an object.
        glm::ivec2 size;
    } cases[] = {
        {R"({"kind": "blob", "size": [8, 8]})", "entry \"X\": \"kind\": unknown value \"blob\"", {8, 8}},
        {R"({"size": [8, 8]})", "entry \"X\": \"kind\": missing", {8, 8}},
        {R"({"kind": "solid", "size": [32, 16], "colour": "#ffffff"})", "entry \"X\": unknown key \"colour\" for kind solid",
         {32, 16}},
        {R"({"kind": "solid", "size": [0, 16], "color": "#ffffff"})",
         "entry \"X\": \"size\": expected [width, height], whole numbers from 1 to 2048", {64, 64}},
        {R"({"kind": "solid", "size": [16, 16]})", "entry \"X\": \"color\": missing", {16, 16}},
        {R"({"kind": "solid", "size": [16, 16], "color": "red"})", "entry \"X\": \"color\": ", {16, 16}},
        {R"({"kind": "icon", "shape": "heart", "size": [16, 16], "color": "#ffffff"})",
         "entry \"X\": \"shape\": unknown value \"heart\"", {16, 16}},
        {R"({"kind": "panel", "size": [16, 16], "fill": "#ffffff", "borderWidth": -2})",
         "entry \"X\": \"borderWidth\": expected a number from 0 to 2048", {16, 16}},
        {R"("solid")", "entry \"X\": expected a recipe", {64, 64}},
    };
    for (const auto& c : cases) {
        // A new world for each case, since they all define "X" and a shared library would carry
        // one case's state into the next.
        World w;
        auto& lib = TextureLibrary::of(w);
        LogCapture cap;
        EXPECT_FALSE(lib.addRecipes("textures/bad.json", std::string(R"({"X": )") + c.recipe + "}"));
        EXPECT_TRUE(cap.contains(std::string("[texture] error: textures/bad.json: ") + c.message)) << cap.text();
        EXPECT_FALSE(lib.has("X"));
        // has() says no, yet find() still returns a texture of the intended size, so a screen
        // keeps its layout when a recipe is broken.
        const Texture* t = lib.find("X");
        ASSERT_TRUE(t);
        EXPECT_EQ(glm::ivec2(t->width(), t->height()), c.size) << "the intended size is kept when readable";
        EXPECT_EQ(rgba(*t, 0, 0), magenta);
    }
}

TEST(TextureRecipes, MalformedFilesAndUnknownNamesAreReportedOnce) {
    World w;
    auto& lib = TextureLibrary::of(w);
    LogCapture cap;
    EXPECT_FALSE(lib.addRecipes("textures/broken.json", R"({"A": {"kind": "solid",)"));
    EXPECT_TRUE(cap.contains("textures/broken.json: malformed JSON at line 1")) << cap.text();

    // Emptied because the check below compares the whole text, not just a part of it.
    cap.clear();
    EXPECT_EQ(rgba(*lib.find("Nowhere"), 0, 0), magenta);
    EXPECT_EQ(lib.size("Nowhere"), glm::ivec2(TextureLibrary::fallbackSize));
    lib.find("Nowhere");
    // Two find() calls and one size() call asked for this name, and together they may log one
    // line.
    EXPECT_EQ(cap.text(), "[texture] error: no texture named \"Nowhere\"; showing the fallback texture\n");

    EXPECT_EQ(lib.find(""), nullptr) << "the empty name is no texture, not an error";
    EXPECT_EQ(lib.size(""), glm::ivec2(0));

    cap.clear();
    ASSERT_TRUE(lib.addRecipes("textures/a.json", R"({"Same": {"kind": "solid", "size": [1, 1], "color": "#ffffff"}})"));
    // The call as a whole reports failure, and the message names both files so that the clash can
    // be traced.
    EXPECT_FALSE(lib.addRecipes("textures/b.json", R"({"Same": {"kind": "solid", "size": [2, 2], "color": "#000000"}})"));
    EXPECT_TRUE(cap.contains("textures/b.json: entry \"Same\": already defined in textures/a.json"));
    EXPECT_EQ(lib.size("Same"), glm::ivec2(1, 1)) << "the first definition stays";
}

// The page's setting: an uploaded recipe texture lets its pixels go, and the
// next read bakes them again, byte for byte (a label too, which needs the font);
// a texture made in code has nothing to bake from and keeps its pixels.
TEST(TextureRecipes, UploadedPixelsGoAndComeBackTheSame) {
    // The destructor puts the setting back even when a failed ASSERT leaves the test early;
    // otherwise later tests would run with pixels being let go.
    struct LetGo {
        LetGo() { TextureLibrary::setLetUploadedPixelsGo(true); }
        ~LetGo() { TextureLibrary::setLetUploadedPixelsGo(false); }
    } letGo;
    World w;
    auto& lib = TextureLibrary::of(w);
    ASSERT_TRUE(lib.addRecipes("test.json", R"({
        "Glow": {"kind": "radialGradient", "size": [64, 64], "inner": "#ff8000ff", "outer": "#ffffff00"},
        "Label": {"kind": "panel", "size": [120, 40], "fill": "#2b8a3e", "radius": 8, "label": "GO", "labelColor": "#ffffff"}
    })"));
    for (const char* name : {"Glow", "Label"}) {
        SCOPED_TRACE(name);
        const Texture* t = lib.find(name);
        ASSERT_TRUE(t);
        // A copy, not a reference: uploaded() empties the texture's own pixels, and this is what
        // the new bake is compared with.
        const std::vector<uint8_t> baked = t->pixels();
        const uint64_t id = t->contentId();
        t->uploaded();
        // This has to be checked before any read of the pixels, since a read bakes them again. The
        // lookups of the texture and its size below must not trigger that.
        EXPECT_FALSE(t->holdsPixels());
        EXPECT_EQ(lib.find(name), t) << "still the same texture to its users";
        EXPECT_EQ(t->dataWidth() * t->dataHeight() * 4, int(baked.size())) << "its size is kept";
        // A texel starts at byte (y * width + x) * 4. For the 64 wide "Glow" that is (20 * 64 +
        // 32) * 4 = 5248, and its four bytes are joined with red highest to match rgba().
        EXPECT_EQ(t->rgba(32, 20), uint32_t(baked[(20 * size_t(t->dataWidth()) + 32) * 4]) << 24 |
                                         uint32_t(baked[(20 * size_t(t->dataWidth()) + 32) * 4 + 1]) << 16 |
                                         uint32_t(baked[(20 * size_t(t->dataWidth()) + 32) * 4 + 2]) << 8 |
                                         uint32_t(baked[(20 * size_t(t->dataWidth()) + 32) * 4 + 3]));
        EXPECT_TRUE(t->holdsPixels()) << "a read brings them back";
        EXPECT_EQ(t->pixels(), baked);
        EXPECT_EQ(t->contentId(), id) << "the same picture: the GPU copy still stands for it";
    }
    Texture code("Code", 2, 2);
    code.setPixel(1, 1, Color(1, 0, 0, 1));
    lib.add(code);
    const Texture* added = lib.find("Code");
    // There is no recipe to bake this one from, so letting its pixels go would lose them for good.
    added->uploaded();
    EXPECT_TRUE(added->holdsPixels());
    EXPECT_EQ(added->rgba(1, 1), 0xFF0000FFu);
    Texture copy = *added;
    EXPECT_NE(copy.contentId(), added->contentId()) << "a copy is another texture to the renderer";
}

// Where the engine is told to, the textures a scene names (in its own file and
// in the templates it places) are baked over the following frames within a
// budget; names that are no texture and textures already baked are left alone.
TEST(TextureRecipes, AScenesTexturesAreBakedAheadOverFrames) {
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    World w(content.get());
    auto& lib = TextureLibrary::of(w);
    // Called before the switch is turned on, to show that nothing is queued by default.
    lib.prepareScene("Menu");
    EXPECT_EQ(lib.preparing(), 0u) << "off unless turned on";
    // Turns baking ahead on for the rest of this test and off again however the test ends.
    struct Ahead {
        Ahead() { TextureLibrary::setPrepareAhead(true); }
        ~Ahead() { TextureLibrary::setPrepareAhead(false); }
    } ahead;
    lib.prepareScene("Menu");
    const size_t wanted = lib.preparing();
    EXPECT_GT(wanted, 5u) << "the menu names its buttons and panels";
    lib.prepareScene("Menu");
    EXPECT_EQ(lib.preparing(), wanted) << "each texture once";
    lib.prepareScene("NoSuchScene");
    EXPECT_EQ(lib.preparing(), wanted);
    // The limit on frames makes a bake that never finishes fail the test instead of hanging it.
    int frames = 0;
    while (lib.preparing() > 0 && frames < 1000) {
        w.frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(lib.preparing(), 0u);
    EXPECT_GT(frames, 1) << "spread over frames, not one";
    // Each is handed to the renderer once, with its pixels (more than the
    // scene's own file names: its templates' too).
    const auto baked = lib.takeBakedAhead();
    EXPECT_GE(baked.size(), 5u);
    EXPECT_TRUE(std::any_of(baked.begin(), baked.end(), [](const Texture* t) { return t->name() == "SelectionOverlay"; }))
        << "named only in a template the menu places";
    for (const Texture* t : baked) {
        EXPECT_TRUE(t->holdsPixels()) << t->name();
        EXPECT_EQ(std::count(baked.begin(), baked.end(), t), 1) << t->name();
    }
    // Taking the list empties it, so the renderer is not given the same texture twice.
    EXPECT_TRUE(lib.takeBakedAhead().empty());
    lib.prepareScene("Menu");
    EXPECT_EQ(lib.preparing(), 0u) << "all baked now";

    // Baked pixels wait for the renderer: while 4 MB of them wait, no more is
    // baked, and once it takes them, the baking goes on.
    for (const std::string& scene : content->buildList()) lib.prepareScene(scene);
    // The other scenes must bring textures not baked yet, or the limit on waiting pixels would
    // have nothing to hold back.
    ASSERT_GT(lib.preparing(), 0u);
    // Nothing is taken during these frames, so the finished pixels pile up until the limit stops
    // the baking.
    for (int i = 0; i < 300; ++i) w.frame(1.0f / 60.0f);
    EXPECT_GT(lib.preparing(), 0u) << "held back";
    size_t waiting = 0;
    for (const Texture* t : lib.takeBakedAhead()) waiting += t->pixels().size();
    EXPECT_GE(waiting, TextureLibrary::prepareBytes);
    // The limit is checked between textures, so the last one may go past it. The allowance of 4 <<
    // 20 bytes is one texture of 1024 by 1024 texels at 4 bytes each.
    EXPECT_LT(waiting, TextureLibrary::prepareBytes + (size_t(4) << 20)) << "at most one texture past the cap";
    // Taking the textures after every frame keeps the waiting bytes down, so the queue can now run
    // empty.
    for (frames = 0; lib.preparing() > 0 && frames < 3000; ++frames) {
        w.frame(1.0f / 60.0f);
        lib.takeBakedAhead();
    }
    EXPECT_EQ(lib.preparing(), 0u);
}

// A texture drawn while it is still being baked ahead is finished at once, to
// the pixels of a bake in one go, and is not handed over a second time.
TEST(TextureRecipes, ATextureDrawnHalfBakedIsFinishedThen) {
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    // A second world whose library is not asked to prepare anything, so its find() bakes in one
    // go. It supplies both the expected pixels and the heights.
    World reference(content.get());
    World w(content.get());
    auto& lib = TextureLibrary::of(w);
    struct Ahead {
        Ahead() {
            TextureLibrary::setPrepareAhead(true);
            // With no time to spend, a frame still does one band, so progress is slow but does not
            // stop, and a tall texture is caught half done.
            TextureLibrary::setPrepareBudget(0.0); // one band of rows a frame
        }
        ~Ahead() {
            TextureLibrary::setPrepareAhead(false);
            TextureLibrary::setPrepareBudget(TextureLibrary::prepareBudgetMs);
        }
    } ahead;
    lib.prepareScene("Menu");
    std::string name;
    // Runs frames until a tall enough texture is in the middle of its bake. Its height is looked
    // up in the reference world, because lib.find() would finish the very bake this test wants to
    // interrupt.
    for (int frame = 0; frame < 200 && name.empty(); ++frame) {
        w.frame(1.0f / 60.0f);
        const Texture* t = nullptr;
        // The first texture taller than a band is still half-baked after a frame.
        if (!lib.bakingAhead().empty() && (t = TextureLibrary::of(reference).find(lib.bakingAhead())) &&
            t->dataHeight() > 2 * TextureLibrary::prepareRows)
            name = std::string(lib.bakingAhead());
        // Clears out the finished textures so that the limit on waiting pixels does not stop the
        // baking before a tall one comes up.
        lib.takeBakedAhead();
    }
    ASSERT_FALSE(name.empty()) << "the menu has textures taller than a band";
    // This is the draw that interrupts: the texture is still unfinished in w, and find() has to
    // return it complete.
    const Texture* drawn = lib.find(name);
    EXPECT_TRUE(drawn->pixels() == TextureLibrary::of(reference).find(name)->pixels()) << name;
    EXPECT_TRUE(lib.bakingAhead().empty());
    w.frame(1.0f / 60.0f);
    // One more frame has run, so a bake left in the queue by mistake would have had its chance to
    // finish and turn up here.
    for (const Texture* t : lib.takeBakedAhead()) EXPECT_NE(t, drawn) << "handed over once, as drawn";
}

// The bundle's recipe files are read once for all the worlds made from it
// (a headless run of many missions); each world still has every recipe, and
// each reports a broken file.
TEST(TextureRecipes, EveryWorldOfABundleHasItsRecipesAndItsErrors) {
    // Builds a pack by hand: a header line, the number of files, then for each file its name
    // length, text length and name. The texts follow after the whole index in the same order,
    // which is how a reader can match them up.
    std::string bytes = "LWPACK1\n", index, data;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"build.json", R"({"scenes": ["Start"]})"},
        {"layers.json", R"({"layers": ["Default"]})"},
        {"textures/good.json", R"({"Good": {"kind": "solid", "size": [2, 2], "color": "#ff0000"}})"},
        {"textures/bad.json", R"({"Bad": )"}};
    // Writes four bytes with the lowest first, so 300 becomes 2c 01 00 00 in hex.
    const auto u32 = [](std::string& out, size_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    u32(bytes, files.size());
    for (const auto& [name, text] : files) {
        u32(bytes, name.size());
        u32(bytes, text.size());
        bytes += name;
        // The texts are gathered apart from the index and joined on at the end, because they must
        // come after the last entry.
        data += text;
    }
    std::string error;
    auto content = Content::openPack("pack", bytes + data, &error);
    ASSERT_TRUE(content) << error;
    // The first world causes the files to be read. The second shows that reusing that work loses
    // neither the recipes nor the error.
    for (int round = 0; round < 2; ++round) {
        World w(content.get());
        // Has to be in place before TextureLibrary::of(), since the broken file is reported from
        // that point on.
        LogCapture cap;
        auto& lib = TextureLibrary::of(w);
        EXPECT_TRUE(lib.has("Good")) << "world " << round;
        EXPECT_EQ(lib.size("Good"), glm::ivec2(2, 2));
        EXPECT_TRUE(cap.contains("textures/bad.json")) << "world " << round << ": " << cap.text();
    }
}

TEST(TextureRecipes, ShippedRecipesAllBake) {
    std::string error;
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    World w(content.get());
    auto& lib = TextureLibrary::of(w);
    // Starts before the first lookup so that it catches recipe errors as well as anything logged
    // while baking; the log must still be empty at the end.
    LogCapture cap;
    const auto names = lib.names();
    for (const char* needed : {"ButtonPlay", "ButtonPlayGlow", "IconStar", "IconLock", "IconHand", "IconCoin",
                               "IconGoldBar", "IconSoundOn", "IconSoundOff", "RoundPause", "PanelDark", "BarFill"})
        EXPECT_TRUE(lib.has(needed)) << needed;
    for (const auto& name : names) {
        const Texture* t = lib.find(name);
        ASSERT_TRUE(t);
        // A magenta corner would mean that the name fell back instead of being baked.
        EXPECT_NE(rgba(*t, 0, 0), magenta) << name;
        // Four bytes per stored texel, counted by the data size because a recipe may store fewer
        // texels than its authored size.
        EXPECT_EQ(t->pixels().size(), size_t(t->dataWidth()) * size_t(t->dataHeight()) * 4);
    }
    EXPECT_EQ(cap.text(), "") << "no recipe error and the font was found";

    // The label is drawn: white glyph pixels across the middle of the button.
    const Texture& play = *lib.find("ButtonPlay");
    // Counts texels along the middle row, leaving out 40 columns at each end to stay clear of the
    // button's edges. Green near its maximum is what marks a texel as part of the white label.
    int white = 0;
    for (int x = 40; x < play.width() - 40; ++x)
        if (play.pixel(x, play.height() / 2).g > 0.95f) ++white;
    EXPECT_GT(white, 10);
}

} // namespace
} // namespace lw
