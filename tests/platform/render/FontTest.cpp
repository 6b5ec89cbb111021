/*
 * Checks text measuring, glyph layout, drawing into a texture, and the fallback when a font cannot
 * be loaded. The first tests share one loader, while the last makes its own broken fonts and reads
 * the captured log. Layout coordinates grow upward, and widths and heights scale with the
 * requested size.
 */
#include "platform/core/Engine.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lw {
namespace {

// The content is opened once, on the first call, and kept for later tests. If that fails, a system
// font is loaded from disk instead.
std::shared_ptr<const Font> gameFont() {
    std::string error;
    static auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    if (content) return Font::get(content.get());
    return Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

TEST(Font, GameFontMetricsAndMeasuring) {
    const auto font = gameFont();
    ASSERT_TRUE(font->valid());
    // The bundled face's own metrics: ascent 1901 and descent 483 of 2048 units.
    EXPECT_NEAR(font->ascent(100), 92.82f, 0.05f);
    // Descent is negative because it lies below the baseline: -483 / 2048 × 100 = -23.58.
    EXPECT_NEAR(font->descent(100), -23.58f, 0.05f);
    // Ascent minus descent, (1901 + 483) / 2048 × 100 = 116.41, so this face adds no extra gap
    // between lines.
    EXPECT_NEAR(font->lineHeight(100), 116.41f, 0.05f);

    // Digits share one width, so counters do not jitter as they change.
    const float digit = font->advance(U'0', 40);
    EXPECT_NEAR(font->measure("1200", 40).width, 4 * digit, 1e-3f);
    EXPECT_NEAR(font->measure("9999", 40).width, 4 * digit, 1e-3f);

    const TextMetrics one = font->measure("PLAY", 50);
    EXPECT_NEAR(font->measure("PLAY", 100).width, one.width * 2, 0.01f) << "widths scale with the size";
    // A loose sanity range: four letters at size 50, averaging between half and one full size in
    // width.
    EXPECT_GT(one.width, 100.0f);
    EXPECT_LT(one.width, 200.0f);

    const TextMetrics two = font->measure("PLAY\nGO", 50);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.width, one.width);
    // The first line takes ascent minus descent, and each further line adds one line height. The
    // width is that of the longest line.
    EXPECT_NEAR(two.height, one.ascent - one.descent + one.lineHeight, 1e-3f);
    EXPECT_EQ(font->measure("", 50).width, 0.0f);
}

TEST(Font, LayoutPlacesGlyphsOfTheAtlasAroundTheAnchor) {
    const auto font = gameFont();
    const TextLayout l = font->layout("GO GO", 32, {400, 300}, TextAnchor::middleCenter, TextAlignment::center);
    ASSERT_EQ(l.quads.size(), 4u) << "spaces make no quad";
    EXPECT_NEAR(l.bounds.center().x, 400, 1e-3f);
    EXPECT_NEAR(l.bounds.center().y, 300, 1e-3f);
    ASSERT_TRUE(l.atlas);
    EXPECT_EQ(l.atlas->pixelSize, 32);
    for (const GlyphQuad& q : l.quads) {
        EXPECT_GE(q.rect.x, l.bounds.x - 1);
        EXPECT_LE(q.rect.xMax(), l.bounds.xMax() + 1);
        // The quad's part of the atlas holds the glyph.
        int covered = 0;
        // Texture coordinates are fractions of the atlas, so they are scaled to texels before the
        // row-by-row coverage array is indexed.
        const int x0 = int(q.uv.x * float(l.atlas->width)), y0 = int(q.uv.y * float(l.atlas->height));
        for (int y = y0; y < y0 + int(q.uv.height * float(l.atlas->height)); ++y)
            for (int x = x0; x < x0 + int(q.uv.width * float(l.atlas->width)); ++x)
                covered += l.atlas->coverage[size_t(y) * size_t(l.atlas->width) + size_t(x)] > 128;
        EXPECT_GT(covered, 20);
    }
    // The same glyph twice: the same atlas box and size, on the same baseline.
    EXPECT_EQ(l.quads[0].uv, l.quads[2].uv);
    // Quads 0 and 2 are the two Gs, since the space takes no index.
    EXPECT_FLOAT_EQ(l.quads[0].rect.width, l.quads[2].rect.width);
    EXPECT_FLOAT_EQ(l.quads[0].rect.y, l.quads[2].rect.y);

    // Upper-left anchor: the block hangs below and right of the point.
    const TextLayout ul = font->layout("GO", 32, {10, 500}, TextAnchor::upperLeft);
    EXPECT_NEAR(ul.bounds.x, 10, 1e-3f);
    // The top edge sits at the anchor's y because y grows upward.
    EXPECT_NEAR(ul.bounds.yMax(), 500, 1e-3f);

    // A character outside the font's baked set shows as '?'.
    const TextLayout odd = font->layout("\xCE\xA9", 32, {0, 0}, TextAnchor::lowerLeft);
    const TextLayout q = font->layout("?", 32, {0, 0}, TextAnchor::lowerLeft);
    // The two bytes are one UTF-8 character, so a single quad shows that text is decoded before
    // glyphs are looked up.
    ASSERT_EQ(odd.quads.size(), 1u);
    EXPECT_EQ(odd.quads[0].uv, q.quads[0].uv);
}

TEST(Font, DrawsIntoATexture) {
    const auto font = gameFont();
    Texture t("Label", 64, 32);
    font->drawInto(t, "I", 28, {32, 16}, TextAnchor::middleCenter, Color(1, 0, 0));
    // Opaque red: the red and alpha bytes are full, green and blue are zero.
    EXPECT_EQ(t.rgba(32, 16), 0xFF0000FFu) << "the stem of the I covers the centre";
    // This pixel is 28 to the left of the centre, beyond the narrow letter, so it keeps the new
    // texture's zero alpha.
    EXPECT_EQ(t.pixel(4, 16).a, 0.0f);
}

TEST(Font, MissingOrBrokenFontFallsBackWithOneError) {
    // The capture must exist before the font is loaded, or the error would be missed.
    LogCapture cap;
    const auto missing = Font::fromFile("/nonexistent/fonts/game.ttf");
    EXPECT_TRUE(cap.contains("[font] error: /nonexistent/fonts/game.ttf: cannot be read; text uses fixed fallback"))
        << cap.text();
    EXPECT_FALSE(missing->valid());
    // Each fallback character advances 0.55 of the size, here 4 × 0.55 × 20 = 44.
    EXPECT_FLOAT_EQ(missing->measure("abcd", 20).width, 4 * 0.55f * 20);
    EXPECT_FLOAT_EQ(missing->lineHeight(20), 20.0f);
    const TextLayout boxes = missing->layout("ab c", 20, {0, 0}, TextAnchor::lowerLeft);
    EXPECT_EQ(boxes.quads.size(), 3u) << "solid boxes stand in for the glyphs";
    ASSERT_TRUE(boxes.atlas);
    Texture t("Label", 64, 32);
    // Nothing is compared here; drawing with an invalid font only has to complete.
    missing->drawInto(t, "X", 20, {32, 16}, TextAnchor::middleCenter, Color(1, 1, 1));

    cap.clear();
    EXPECT_FALSE(Font::fromBytes("junk.ttf", "this is not a font file at all")->valid());
    EXPECT_TRUE(cap.contains("junk.ttf: not a TrueType font")) << cap.text();

    // A bundle without the font: reported once, however often it is asked for.
    const auto dir = std::filesystem::temp_directory_path() / "laneway-font-test";
    std::filesystem::create_directories(dir);
    // Just enough files for the content to open, so that the font is the only thing found missing.
    std::ofstream(dir / "build.json") << R"({"scenes": ["A"]})";
    std::ofstream(dir / "layers.json") << R"({"layers": ["Default"]})";
    std::string error;
    auto content = Content::open(dir.string(), &error);
    ASSERT_TRUE(content) << error;
    cap.clear();
    const auto a = Font::get(content.get());
    const auto b = Font::get(content.get());
    // The same pointer comes back even for a failed load, which is what keeps the error from
    // repeating.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->valid());
    EXPECT_TRUE(cap.contains("fonts/game.ttf: cannot be read")) << cap.text();
    // First and last occurrence coincide only if the path appears once; the check above rules out
    // that it appears nowhere.
    EXPECT_EQ(cap.text().find("fonts/game.ttf"), cap.text().rfind("fonts/game.ttf")) << "one error";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace lw
