/*
 * Turns UTF-8 text into measurements, textured quads or blended pixels, with stb_truetype
 * supplying the outlines. Fonts come from a shared cache or are built from bytes, and the
 * constructor settles whether one is valid; later methods branch on that flag, because the parsed
 * font data may be read only when it is set. Measuring and drawing add up the same advances and
 * kerning, so a block placed by its measured width agrees with the pen positions of the walk that
 * emits its glyphs. Layout uses an atlas baked per pixel size, while drawing into a texture
 * rasterises glyphs anew at their subpixel positions.
 */
#include "platform/render/Font.h"

#include "platform/core/Content.h"
#include "platform/core/File.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

// What the fallback font pretends, in ems.
constexpr float fallbackAdvance = 0.55f;
// Together with the descent this makes a fallback line exactly one em high: 0.75 + 0.25 = 1, so 20
// px text has 20 px lines.
constexpr float fallbackAscent = 0.75f;
constexpr float fallbackDescent = -0.25f;

// Larger text stretches the largest bake rather than baking huge atlases.
constexpr int maxAtlasSize = 128;

// Baked into every atlas: printable ASCII and Latin-1 (accents, currency signs).
constexpr char32_t atlasRanges[][2] = {{32, 126}, {160, 255}};

bool inAtlasRanges(char32_t cp) {
    for (const auto& r : atlasRanges)
        if (cp >= r[0] && cp <= r[1]) return true;
    return false;
}

// Being a local static, the map is built on first use and does not depend on the order in which
// files initialise their globals.
std::map<std::string, std::shared_ptr<const Font>>& cache() {
    static std::map<std::string, std::shared_ptr<const Font>> c;
    return c;
}

} // namespace

// The caller must ensure i < s.size(), since the first byte is read unchecked. The lead byte gives
// the count of following bytes and the top bits: E2 82 AC starts as 0x2, becomes 0x82, then
// 0x20AC.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = uint8_t(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it starts the next character: C3
        // 41 gives U+FFFD and then 'A'.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}

// The binary search needs ascending codepoints, which atlas() provides by filling the list in
// range order. The result points into the vector and lasts only while that is unchanged.
const FontAtlas::Glyph* FontAtlas::find(char32_t cp) const {
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                               [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    return (it != glyphs.end() && it->codepoint == cp) ? &*it : nullptr;
}

struct Font::Impl {
    // stb_truetype keeps a raw pointer into these bytes instead of a copy, so they must stay in
    // place and unchanged while info is in use.
    std::string bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// The bytes move into Impl before stb sees them, so the pointer it keeps refers to their final
// home. A failure at any step leaves valid_ false and the font on its fallback metrics.
Font::Font(std::string name, std::string bytes) : name_(std::move(name)), impl_(std::make_unique<Impl>()) {
    impl_->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(impl_->bytes.data());
    // stb is not told the length of the data, so input shorter than the 12-byte font header is
    // turned away before it reads anything.
    const int offset = impl_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset >= 0 && stbtt_InitFont(&impl_->info, data, offset)) {
        stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
        valid_ = impl_->ascent > impl_->descent;
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl type, which the header
// only declares.
Font::~Font() = default;

std::shared_ptr<const Font> Font::fromBytes(std::string name, std::string bytes) {
    // Recorded before the move below, which may empty the string. Empty input gives a fallback
    // font without an error line.
    const bool empty = bytes.empty();
    std::shared_ptr<const Font> f(new Font(name, std::move(bytes)));
    if (!f->valid() && !empty)
        Log::error("font", name + ": not a TrueType font; text uses fixed fallback metrics");
    return f;
}

std::shared_ptr<const Font> Font::fromFile(const std::string& path) {
    std::string bytes;
    if (!readWholeFile(path, &bytes)) {
        Log::error("font", path + ": cannot be read; text uses fixed fallback metrics");
        return std::shared_ptr<const Font>(new Font(path, {}));
    }
    return fromBytes(path, std::move(bytes));
}

std::shared_ptr<const Font> Font::get(const Content* content, std::string_view name) {
    const std::string file = "fonts/" + std::string(name.empty() ? defaultName : name) + ".ttf";
    // The folder is part of the key, so two bundles that both hold a font of the same name get
    // separate entries.
    const std::string key = (content ? content->folder() : std::string("<no content>")) + "|" + file;
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    std::shared_ptr<const Font> font;
    std::string bytes, error;
    if (!content) {
        Log::error("font", file + ": no content bundle to read it from; text uses fixed fallback metrics");
        font.reset(new Font(file, {}));
    } else if (!content->readFile(file, &bytes, &error)) {
        Log::error("font", error + "; text uses fixed fallback metrics");
        font.reset(new Font(file, {}));
    } else {
        font = fromBytes(file, std::move(bytes));
    }
    // Fallback fonts are stored too, so a missing file is read and logged once per key instead of
    // on each call.
    cache()[key] = font;
    return font;
}

float Font::ascent(float px) const {
    if (!valid_) return fallbackAscent * px;
    // px is the size of the em square, not of ascent plus descent: with 1000 units per em and an
    // ascent of 800, 20 px gives 16.
    return float(impl_->ascent) * stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
}

float Font::descent(float px) const {
    if (!valid_) return fallbackDescent * px;
    return float(impl_->descent) * stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
}

float Font::lineHeight(float px) const {
    if (!valid_) return (fallbackAscent - fallbackDescent) * px;
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
}

// Measuring, layout and drawInto all pass through this substitution, so the width of a replaced
// character is that of the '?' shown. Characters outside the atlas ranges are replaced even if the
// font has them.
char32_t Font::supported(char32_t cp) const {
    if (!valid_) return cp;
    if (inAtlasRanges(cp) && stbtt_FindGlyphIndex(&impl_->info, int(cp)) != 0) return cp;
    return U'?';
}

float Font::advance(char32_t cp, float px) const {
    if (!valid_) return fallbackAdvance * px;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, int(supported(cp)), &adv, &lsb);
    return float(adv) * stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
}

float Font::kern(char32_t a, char32_t b, float px) const {
    // Zero stands for "no previous character" at the start of a line.
    if (!valid_ || a == 0) return 0.0f;
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(supported(a)), int(supported(b)))) *
           stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
}

TextMetrics Font::measure(std::string_view text, float px, float lineSpacing) const {
    TextMetrics m;
    m.ascent = ascent(px);
    m.descent = descent(px);
    m.lineHeight = lineHeight(px);
    if (px <= 0.0f) return {};
    float width = 0.0f;
    char32_t prev = 0;
    // Counting from one gives empty text the height of a single line, and a trailing line break
    // adds an empty line.
    m.lines = 1;
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = decodeUtf8(text, i);
        if (cp == U'\n') {
            m.width = std::max(m.width, width);
            width = 0.0f;
            prev = 0;
            ++m.lines;
            continue;
        }
        width += kern(prev, cp, px) + advance(cp, px);
        prev = cp;
    }
    m.width = std::max(m.width, width);
    // Spacing stretches only the gaps between lines. Three fallback lines at 20 px with spacing
    // 1.5 give 20 + 2 x 20 x 1.5 = 80.
    m.height = m.ascent - m.descent + float(m.lines - 1) * m.lineHeight * lineSpacing;
    return m;
}

// Walks the glyphs of a laid-out block: fn(codepoint, pen on the baseline) for
// every character that is not a line break.
template <class Fn>
void Font::walk(std::string_view text, float px, glm::vec2 point, TextAnchor anchor, TextAlignment alignment,
                float lineSpacing, Fn&& fn) const {
    const TextMetrics m = measure(text, px, lineSpacing);
    // The arithmetic relies on the anchors being declared row by row, three to a row: lowerCenter
    // is 7, so column 1 and row 2.
    const int a = int(anchor);
    const int column = a % 3; // 0 left, 1 centre, 2 right
    const int row = a / 3;    // 0 upper, 1 middle, 2 lower
    const float left = point.x - m.width * 0.5f * float(column);
    const float top = point.y + m.height * 0.5f * float(row);
    float baseline = top - m.ascent;
    size_t lineStart = 0;
    // The <= lets empty text, or text ending in a line break, still run its last empty line,
    // matching the count in measure().
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        const float lineWidth = measure(line, px).width;
        float pen = left + (m.width - lineWidth) * 0.5f * float(int(alignment));
        char32_t prev = 0;
        for (size_t i = 0; i < line.size();) {
            const char32_t cp = decodeUtf8(line, i);
            pen += kern(prev, cp, px);
            fn(cp, glm::vec2(pen, baseline));
            pen += advance(cp, px);
            prev = cp;
        }
        baseline -= m.lineHeight * lineSpacing;
        lineStart = lineEnd + 1;
    }
}

TextLayout Font::layout(std::string_view text, float px, glm::vec2 point, TextAnchor anchor, TextAlignment alignment,
                        float lineSpacing) const {
    TextLayout out;
    if (px <= 0.0f) return out;
    const TextMetrics m = measure(text, px, lineSpacing);
    const int a = int(anchor);
    out.bounds = {point.x - m.width * 0.5f * float(a % 3), point.y + m.height * 0.5f * float(a / 3) - m.height,
                  m.width, m.height};
    const int size = std::clamp(int(std::lround(px)), 1, maxAtlasSize);
    // The atlas belongs to this font, so the returned layout must not outlive it.
    const FontAtlas& at = atlas(size);
    out.atlas = &at;
    // At 200 px the 128 px bake is used with k = 1.5625; at 20.4 px the 20 px bake with k = 1.02.
    const float k = px / float(size); // quads stretch the nearest whole-pixel bake
    walk(text, px, point, anchor, alignment, lineSpacing, [&](char32_t cp, glm::vec2 pen) {
        if (!valid_) {
            if (cp == U' ') return;
            // Solid boxes: the fallback atlas is one opaque texel.
            out.quads.push_back({{pen.x + 0.05f * px, pen.y, (fallbackAdvance - 0.1f) * px, fallbackAscent * px * 0.9f},
                                 {0.25f, 0.25f, 0.5f, 0.5f}});
            return;
        }
        const FontAtlas::Glyph* g = at.find(supported(cp));
        // Characters without ink, such as a space, need no quad; the walk still advances the pen
        // past them.
        if (!g || g->box.empty()) return;
        out.quads.push_back({{pen.x + g->offset.x * k, pen.y + g->offset.y * k, g->box.width * k, g->box.height * k},
                             {g->box.x / float(at.width), g->box.y / float(at.height), g->box.width / float(at.width),
                              g->box.height / float(at.height)}});
    });
    return out;
}

const FontAtlas& Font::atlas(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, 1, maxAtlasSize);
    // Atlases sit behind unique_ptr, so references handed out earlier stay valid when another size
    // is added to the map.
    if (auto it = atlases_.find(pixelSize); it != atlases_.end()) return *it->second;
    auto at = std::make_unique<FontAtlas>();
    at->pixelSize = pixelSize;
    if (!valid_) {
        at->width = at->height = 2;
        // Opaque throughout, so sampling gives full coverage. The glyph list stays empty because
        // the fallback layout does not look glyphs up.
        at->coverage.assign(4, 255);
        return *(atlases_[pixelSize] = std::move(at));
    }
    std::vector<char32_t> cps;
    for (const auto& r : atlasRanges)
        for (char32_t c = r[0]; c <= r[1]; ++c) cps.push_back(c);
    std::vector<int> ints(cps.begin(), cps.end());
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    // The macro makes stb read the size as an em size, the same scale the metrics use; a plain
    // number would mean ascent-to-descent height and glyphs would not match their advances.
    range.font_size = STBTT_POINT_SIZE(float(pixelSize));
    range.array_of_unicode_codepoints = ints.data();
    range.num_chars = int(ints.size());
    range.chardata_for_range = packed.data();

    // Start from a size that usually fits and double the height until it does.
    const int cell = pixelSize + 2;
    // The estimate gives each of the 191 characters a square cell. At 32 px that is 191 x 34 x 34
    // = 220796 texels, so w stops at 512 (262144) and h starts at 256.
    int w = 64;
    while (w < 2048 && w * w < int(cps.size()) * cell * cell) w *= 2;
    int h = std::max(64, w / 2);
    std::vector<uint8_t> topDown;
    for (;;) {
        topDown.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context pc;
        // The one texel of padding keeps neighbouring glyphs from touching, so filtering at a
        // box's edge does not pick up the next glyph.
        bool ok = stbtt_PackBegin(&pc, topDown.data(), w, h, 0, 1, nullptr) != 0;
        if (ok) {
            stbtt_PackSetOversampling(&pc, 1, 1);
            ok = stbtt_PackFontRanges(&pc, reinterpret_cast<const unsigned char*>(impl_->bytes.data()), 0, &range,
                                      1) != 0;
            stbtt_PackEnd(&pc);
        }
        if (ok || h >= 4096) break;
        h *= 2;
    }
    at->width = w;
    at->height = h;
    at->coverage.resize(topDown.size());
    // stb fills rows from the top down while the atlas is stored bottom up, so the rows are
    // reversed here.
    for (int y = 0; y < h; ++y)
        std::copy_n(&topDown[size_t(h - 1 - y) * size_t(w)], size_t(w), &at->coverage[size_t(y) * size_t(w)]);
    for (size_t i = 0; i < cps.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        FontAtlas::Glyph g;
        g.codepoint = cps[i];
        const float bw = float(p.x1 - p.x0), bh = float(p.y1 - p.y0);
        // The box flips with the rows, so its lower edge comes from y1: with h = 64, rows 10 to 20
        // from the top become y = 44 with height 10.
        g.box = {float(p.x0), float(h - p.y1), bw, bh};
        // yoff2 is the glyph's bottom edge measured downwards from the baseline; a tail reaching 4
        // px below it gives -4 here.
        g.offset = {p.xoff, -p.yoff2};
        g.advance = p.xadvance;
        at->glyphs.push_back(g);
    }
    return *(atlases_[pixelSize] = std::move(at));
}

void Font::drawInto(Texture& target, std::string_view text, float px, glm::vec2 point, TextAnchor anchor,
                    const Color& color) const {
    if (px <= 0.0f) return;
    if (!valid_) {
        // Boxes, like the fallback layout, so a label without its font still shows.
        for (const GlyphQuad& q : layout(text, px, point, anchor, TextAlignment::center).quads)
            for (int y = int(std::floor(q.rect.y)); y < int(std::ceil(q.rect.yMax())); ++y)
                for (int x = int(std::floor(q.rect.x)); x < int(std::ceil(q.rect.xMax())); ++x)
                    target.blendPixel(x, y, color, 1.0f);
        return;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, px);
    walk(text, px, point, anchor, TextAlignment::center, 1.0f, [&](char32_t cp, glm::vec2 pen) {
        const int glyph = stbtt_FindGlyphIndex(&impl_->info, int(supported(cp)));
        const float shiftX = pen.x - std::floor(pen.x);
        // For a pen at y = 10.3 the bitmap is anchored at 11 and shifted down by 0.7. The floor
        // and ceil used for the origin below must match these shifts, or glyphs jump by a pixel.
        const float shiftY = std::ceil(pen.y) - pen.y; // stb's y runs down
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, glyph, scale, scale, shiftX, shiftY, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0, gh = y1 - y0;
        if (gw <= 0 || gh <= 0) return;
        std::vector<unsigned char> bitmap(size_t(gw) * size_t(gh));
        stbtt_MakeGlyphBitmapSubpixel(&impl_->info, bitmap.data(), gw, gh, gw, scale, scale, shiftX, shiftY, glyph);
        const int originX = int(std::floor(pen.x)), baseline = int(std::ceil(pen.y));
        for (int r = 0; r < gh; ++r)
            for (int c = 0; c < gw; ++c) {
                const unsigned char v = bitmap[size_t(r) * size_t(gw) + size_t(c)];
                // Bitmap rows count down and target rows count up. The row just above the baseline
                // has y0 + r = -1 and lands on row `baseline`, hence the extra -1.
                if (v) target.blendPixel(originX + x0 + c, baseline - (y0 + r) - 1, color, float(v) / 255.0f);
            }
    });
}

} // namespace lw
