/*
 * Paints a texture recipe in small portions so that the work can be spread over several calls. The
 * constructor fixes the data size and works out the layout of the chosen kind once, in data
 * pixels. step() then paints rows from the bottom up through paintRow(), with the label last
 * because it lies over finished rows. Call step() until it returns true; before that the texture
 * is only partly painted.
 */
#include "platform/render/TextureBake.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>

namespace lw {

namespace {

// Coverage of a pixel by a shape from its signed distance in pixels.
float coverage(float distancePx) { return std::clamp(0.5f - distancePx, 0.0f, 1.0f); }

Color darker(const Color& c) { return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a}; }

void fillRow(Texture& t, int y, const Color& c) {
    for (int x = 0; x < t.dataWidth(); ++x) t.setPixel(x, y, c);
}

} // namespace

// Without a font the label is left out and the rest is still baked. The pointer is kept for
// drawLabel(), so the font must outlive the bake.
TextureBake::TextureBake(const TextureRecipe& r, const Font* font) : recipe_(r), font_(font) {
    const float k = r.resolution;
    // A recipe 100 wide at resolution 0.5 stores 50 texels but keeps a layout width of 100. Sizes
    // given in layout pixels are multiplied by k below, and at least one texel is stored each way.
    const int w = std::max(1, int(std::lround(float(r.width) * k)));
    const int h = std::max(1, int(std::lround(float(r.height) * k)));
    texture_ = Texture(r.name, w, h);
    texture_.setLayoutSize(r.width, r.height);
    size_ = {float(w), float(h)};
    const glm::vec2 size = size_;

    switch (r.kind) {
    case RecipeKind::solid:
    case RecipeKind::radialGradient:
        break;
    case RecipeKind::linearGradient: {
        const float rad = r.angle * 3.14159265f / 180.0f;
        direction_ = glm::vec2(std::cos(rad), std::sin(rad));
        // Project the corners so the gradient runs exactly corner to corner along the direction.
        for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            // Corners are measured from the centre: at angle 0 a texture 100 wide projects to -50
            // and 50.
            const float v = glm::dot((corner - 0.5f) * size, direction_);
            low_ = std::min(low_, v);
            high_ = std::max(high_, v);
        }
        break;
    }
    case RecipeKind::panel: {
        const glm::vec2 half = size * 0.5f;
        // Capped at half the shorter side, where the corners meet in a half circle.
        radius_ = std::min(r.cornerRadius * k, std::min(half.x, half.y));
        borderPx_ = r.borderWidth * k;
        // Icon and label side by side, centred together.
        iconHalf_ = r.hasIcon ? (r.iconSize > 0 ? r.iconSize * k : std::min(size.x, size.y) * 0.6f) * 0.5f : 0;
        // Half the layout height is the fallback. Scaling by k comes before measuring, so the
        // label width is in data pixels like the rest.
        labelPx_ = (r.labelSize > 0 ? r.labelSize : float(r.height) * 0.5f) * k;
        drawLabel_ = !r.label.empty() && font;
        const float labelWidth = drawLabel_ ? font->measure(r.label, labelPx_).width : 0.0f;
        const float gap = (r.hasIcon && drawLabel_) ? labelPx_ * 0.3f : 0.0f;
        // For a width of 200, an icon of 40, a gap of 9 and a label of 60, left is 100 - 54.5 =
        // 45.5; the icon is centred at 65.5 and the label starts at 94.5.
        float left = half.x - (iconHalf_ * 2 + gap + labelWidth) * 0.5f;
        if (r.hasIcon) {
            iconCentre_ = {left + iconHalf_, half.y};
            left += iconHalf_ * 2 + gap;
        }
        labelLeft_ = left;
        break;
    }
    case RecipeKind::icon:
        outlinePx_ = r.outlineWidth * k;
        // Padding and outline come off the half-side: 64 x 64 with padding 4 and outline 2 leaves
        // 26. Too much padding makes it zero or negative, and paintIconRow() then draws nothing.
        iconHalf_ = std::min(size.x, size.y) * 0.5f - r.padding * k - outlinePx_;
        iconCentre_ = size * 0.5f;
        break;
    }
}

bool TextureBake::step(int rows) {
    if (done_) return true;
    const int h = texture_.dataHeight();
    if (row_ < h) {
        // At least one row is painted even for rows <= 0, so repeated calls always finish. Ten
        // rows taken four at a time need three calls, plus one if there is a label.
        const int end = std::min(h, row_ + std::max(1, rows));
        for (; row_ < end; ++row_) paintRow(row_);
        if (row_ < h || drawLabel_) return false; // the label is a step of its own
    } else if (drawLabel_) {
        drawLabel();
    }
    done_ = true;
    return true;
}

void TextureBake::paintRow(int y) {
    const TextureRecipe& r = recipe_;
    Texture& t = texture_;
    const int w = t.dataWidth(), h = t.dataHeight();
    const glm::vec2 size = size_;
    switch (r.kind) {
    case RecipeKind::solid:
        fillRow(t, y, r.color);
        break;
    case RecipeKind::linearGradient:
        for (int x = 0; x < w; ++x) {
            // Texels are sampled at their centres, hence the 0.5.
            const glm::vec2 p = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - size * 0.5f;
            const float f = high_ > low_ ? (glm::dot(p, direction_) - low_) / (high_ - low_) : 0.0f;
            t.setPixel(x, y, lerp(r.color, r.color2, std::clamp(f, 0.0f, 1.0f)));
        }
        break;
    case RecipeKind::radialGradient: {
        const glm::vec2 c = r.center * size;
        // Radius 1 reaches half the shorter side: 30 data pixels in a 100 x 60 texture.
        const float reach = r.radius * std::min(size.x, size.y) * 0.5f;
        for (int x = 0; x < w; ++x) {
            const float f = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c) / reach;
            t.setPixel(x, y, lerp(r.color, r.color2, std::clamp(f, 0.0f, 1.0f)));
        }
        break;
    }
    case RecipeKind::panel: {
        fillRow(t, y, r.background);
        const glm::vec2 half = size * 0.5f;
        const float radius = radius_;
        // Row 0 is the bottom, so the panel runs from color at the bottom to color2 at the top.
        const Color inner = r.hasColor2 ? lerp(r.color, r.color2, (float(y) + 0.5f) / float(h)) : r.color;
        for (int x = 0; x < w; ++x) {
            const glm::vec2 q = glm::abs(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - half) - half + radius;
            // Signed distance to the rounded rectangle, negative inside. With half-size 50 and
            // radius 10 the centre gives -40 - 10 = -50 and the middle of an edge gives 0.
            const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            // The border colour fills the whole shape, then the inner colour covers it from
            // borderPx_ inward. With a border of 3, d = -1 shows only border and d = -10 is
            // covered by the inner colour; a translucent inner colour lets the border show
            // through.
            if (borderPx_ > 0.0f) t.blendPixel(x, y, r.border, coverage(d));
            t.blendPixel(x, y, inner, coverage(d + borderPx_));
        }
        if (r.hasIcon) {
            TextureRecipe icon = r;
            icon.outlineWidth = 0;
            paintIconRow(y, iconCentre_, iconHalf_, 0.0f, icon);
        }
        break;
    }
    case RecipeKind::icon:
        fillRow(t, y, r.background);
        paintIconRow(y, iconCentre_, iconHalf_, outlinePx_, r);
        break;
    }
}

// Row y of an icon in the square of half-side `half` (data pixels) around `centre`.
void TextureBake::paintIconRow(int y, glm::vec2 centre, float half, float outlinePx, const TextureRecipe& r) {
    // Also keeps the division by half below from meeting zero.
    if (half <= 0.0f) return;
    Texture& t = texture_;
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel past
    // the shape.
    const int y0 = std::max(0, int(std::floor(centre.y - half - outlinePx - 1)));
    const int y1 = std::min(t.dataHeight(), int(std::ceil(centre.y + half + outlinePx + 1)));
    if (y < y0 || y >= y1) return;
    const float rad = r.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const Color detail = r.hasDetail ? r.detail : darker(r.iconColor);
    const int x0 = std::max(0, int(std::floor(centre.x - half - outlinePx - 1)));
    const int x1 = std::min(t.dataWidth(), int(std::ceil(centre.x + half + outlinePx + 1)));
    for (int x = x0; x < x1; ++x) {
        // Scales the icon's square to -1..1, the space in which iconDistance() is asked.
        const glm::vec2 d = (glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) / half;
        // Turning the shape counterclockwise = sampling it clockwise.
        const glm::vec2 p(c * d.x + s * d.y, -s * d.x + c * d.y);
        const IconDistance dist = iconDistance(r.shape, p);
        // Back to data pixels, as coverage() blends over one pixel whatever the icon's size.
        const float body = dist.body * half, det = dist.detail * half;
        // Outline, body and detail are painted in this order, each over the last. Subtracting
        // outlinePx grows the shape by that much, so the outline shows only around the body.
        if (outlinePx > 0.0f) t.blendPixel(x, y, r.outline, coverage(body - outlinePx));
        t.blendPixel(x, y, r.iconColor, coverage(body));
        // A distance that is not finite paints no detail. The smaller coverage keeps the detail
        // from spilling past the body's edge.
        if (std::isfinite(det)) t.blendPixel(x, y, detail, std::min(coverage(det), coverage(body)));
    }
}

// Runs only when drawLabel_ is set, which requires a font, so font_ is not null here.
void TextureBake::drawLabel() {
    // Centre on the cap height, which reads as centred for capitals and digits
    // (capitals are about 0.78 of the ascent high).
    const float baseline = size_.y * 0.5f - font_->ascent(labelPx_) * 0.39f;
    font_->drawInto(texture_, recipe_.label, labelPx_, {labelLeft_, baseline + font_->descent(labelPx_)},
                    TextAnchor::lowerLeft, recipe_.labelColor);
}

} // namespace lw
