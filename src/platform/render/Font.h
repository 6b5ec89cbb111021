#pragma once
// A TrueType font from the content bundle: metrics, text measuring, glyph
// layout for the renderer and rasterising into textures. Sizes are em sizes in
// pixels. Text is UTF-8 with '\n' line breaks; characters the font lacks show
// as '?'.
//
// A font that cannot be read logs one error and keeps working with fixed
// fallback metrics (every character 0.55 em wide, ascent 0.75 em, descent
// 0.25 em); its glyphs lay out as solid boxes so the missing font is obvious
// on screen but nothing else breaks.
#include "platform/core/FieldInfo.h"
#include "platform/math/Rect.h"
#include "platform/math/Color.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Content;
class Texture;

// Which point of a text block sits on the text's position.
LW_ENUM(TextAnchor, upperLeft, upperCenter, upperRight, middleLeft, middleCenter, middleRight, lowerLeft,
        lowerCenter, lowerRight);
// How the lines of a block line up with each other.
LW_ENUM(TextAlignment, left, center, right);

struct TextMetrics {
    float width = 0.0f;      // the widest line
    float height = 0.0f;     // top of the first line to the bottom of the last
    float lineHeight = 0.0f; // baseline to baseline (before line spacing)
    float ascent = 0.0f;     // above the baseline, positive
    float descent = 0.0f;    // below the baseline, negative
    int lines = 0;
};

// Glyph coverage baked at one pixel size: one byte per texel, rows bottom to top.
struct FontAtlas {
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    struct Glyph {
        char32_t codepoint = 0;
        Rect box;         // texels in the atlas, y up
        glm::vec2 offset; // lower-left of the glyph box from the pen on the baseline, y up
        float advance = 0.0f;
    };
    std::vector<Glyph> glyphs; // sorted by codepoint
    const Glyph* find(char32_t cp) const;
};

struct GlyphQuad {
    Rect rect; // pixels, y up
    Rect uv;   // in the atlas, 0..1, y up
};

struct TextLayout {
    const FontAtlas* atlas = nullptr;
    std::vector<GlyphQuad> quads;
    Rect bounds; // the block's box (advance widths and line heights), pixels
};

class Font {
public:
    static constexpr const char* defaultName = "game";

    // The bundle's font "fonts/NAME.ttf" ("" means the game font), loaded once
    // and shared. Never null: a font that cannot be read is a fallback font.
    static std::shared_ptr<const Font> get(const Content* content, std::string_view name = {});
    static std::shared_ptr<const Font> fromFile(const std::string& path);
    static std::shared_ptr<const Font> fromBytes(std::string name, std::string bytes);

    const std::string& name() const { return name_; }
    // False when this is the fallback (the file was missing or unreadable).
    bool valid() const { return valid_; }

    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;
    float lineHeight(float pixelSize) const;
    float advance(char32_t codepoint, float pixelSize) const;
    TextMetrics measure(std::string_view text, float pixelSize, float lineSpacing = 1.0f) const;

    // Glyph quads for the text with the block's anchor point at `point`.
    TextLayout layout(std::string_view text, float pixelSize, glm::vec2 point, TextAnchor anchor,
                      TextAlignment alignment = TextAlignment::left, float lineSpacing = 1.0f) const;

    // The atlas at a whole pixel size, baked on first use and kept.
    const FontAtlas& atlas(int pixelSize) const;

    // Rasterises the text straight into a texture (labels of texture recipes).
    void drawInto(Texture& target, std::string_view text, float pixelSize, glm::vec2 point, TextAnchor anchor,
                  const Color& color) const;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

private:
    struct Impl;
    Font(std::string name, std::string bytes);
    template <class Fn>
    void walk(std::string_view text, float pixelSize, glm::vec2 point, TextAnchor anchor, TextAlignment alignment,
              float lineSpacing, Fn&& fn) const;
    float kern(char32_t a, char32_t b, float pixelSize) const;
    char32_t supported(char32_t cp) const;

    std::string name_;
    bool valid_ = false;
    std::unique_ptr<Impl> impl_;
    mutable std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

// Decodes one UTF-8 character at text[i] and moves i past it; bad bytes give U+FFFD.
char32_t decodeUtf8(std::string_view text, size_t& i);

} // namespace lw
