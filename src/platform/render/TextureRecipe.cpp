#include "platform/render/TextureRecipe.h"

#include "platform/core/FieldTraits.h"
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lw {

namespace {

constexpr int maxSide = 2048;

// Colours in recipes read exactly like colours in scene data.
class NoReferences : public FieldContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
    const Template* resolveTemplate(std::string_view, std::string*) override { return nullptr; }
};

const std::vector<std::string>& keysOf(RecipeKind kind) {
    static const std::vector<std::string> solid{"color"};
    static const std::vector<std::string> linear{"from", "to", "angle"};
    static const std::vector<std::string> radial{"inner", "outer", "center", "radius"};
    static const std::vector<std::string> panel{"fill",  "fillTop",   "border",    "borderWidth", "radius",
                                                "label", "labelColor", "labelSize", "icon",        "iconColor",
                                                "iconSize", "detail", "background"};
    static const std::vector<std::string> icon{"shape",        "color",   "detail",   "outline",
                                               "outlineWidth", "padding", "rotation", "background"};
    switch (kind) {
    case RecipeKind::solid: return solid;
    case RecipeKind::linearGradient: return linear;
    case RecipeKind::radialGradient: return radial;
    case RecipeKind::panel: return panel;
    case RecipeKind::icon: return icon;
    }
    return solid;
}

class Reader {
public:
    Reader(const Json& j, std::string* error) : j_(j), error_(error) {}

    bool has(const char* key) const { return j_.contains(key); }
    bool fail(const std::string& key, const std::string& what) {
        if (ok_) *error_ = "\"" + key + "\": " + what;
        ok_ = false;
        return false;
    }
    bool ok() const { return ok_; }

    void number(const char* key, float* out, float lo, float hi) {
        if (!ok_ || !has(key)) return;
        const Json& v = j_[key];
        if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) {
            fail(key, "expected a number from " + trim(lo) + " to " + trim(hi));
            return;
        }
        *out = v.get<float>();
    }
    void color(const char* key, Color* out, bool* present = nullptr) {
        if (!ok_ || !has(key)) return;
        NoReferences ctx;
        if (!FieldTraits<Color>::load(*out, j_[key], ctx)) {
            fail(key, ctx.error);
            return;
        }
        if (present) *present = true;
    }
    void text(const char* key, std::string* out) {
        if (!ok_ || !has(key)) return;
        if (!j_[key].is_string()) {
            fail(key, "expected text");
            return;
        }
        *out = j_[key].get<std::string>();
    }
    void fractions(const char* key, glm::vec2* out) {
        if (!ok_ || !has(key)) return;
        NoReferences ctx;
        if (!FieldTraits<glm::vec2>::load(*out, j_[key], ctx)) fail(key, ctx.error);
    }
    template <class E>
    void choice(const char* key, E* out, bool* present = nullptr) {
        if (!ok_ || !has(key)) return;
        NoReferences ctx;
        if (!FieldTraits<E>::load(*out, j_[key], ctx)) {
            fail(key, ctx.error);
            return;
        }
        if (present) *present = true;
    }
    void require(const char* key) {
        if (ok_ && !has(key)) fail(key, "missing");
    }

private:
    static std::string trim(float v) { return JsonText::plain(v); }
    const Json& j_;
    std::string* error_;
    bool ok_ = true;
};

bool ignoredKey(const std::string& k) { return k == "comment" || k.rfind("//", 0) == 0; }

} // namespace

std::optional<TextureRecipe> TextureRecipe::parse(const std::string& name, const Json& j, std::string* error) {
    if (!j.is_object()) {
        *error = "expected a recipe {\"kind\": ..., \"size\": [width, height], ...}";
        return std::nullopt;
    }
    TextureRecipe r;
    r.name = name;
    Reader in(j, error);
    in.require("kind");
    in.choice("kind", &r.kind);
    if (!in.ok()) return std::nullopt;

    const auto& allowed = keysOf(r.kind);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "kind" || k == "size" || k == "resolution" || ignoredKey(k)) continue;
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
            std::string list;
            for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
            *error = "unknown key \"" + k + "\" for kind " + enumName(r.kind) + " (expected size, resolution, " +
                     list + ")";
            return std::nullopt;
        }
    }

    in.require("size");
    if (in.ok()) {
        const Json& s = j["size"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
            s[0].get<int64_t>() < 1 || s[1].get<int64_t>() < 1 || s[0].get<int64_t>() > maxSide ||
            s[1].get<int64_t>() > maxSide)
            in.fail("size", "expected [width, height], whole numbers from 1 to " + std::to_string(maxSide));
        else {
            r.width = s[0].get<int>();
            r.height = s[1].get<int>();
        }
    }
    in.number("resolution", &r.resolution, 0.01f, 1.0f);

    switch (r.kind) {
    case RecipeKind::solid:
        in.require("color");
        in.color("color", &r.color);
        break;
    case RecipeKind::linearGradient:
        in.require("from");
        in.require("to");
        in.color("from", &r.color);
        in.color("to", &r.color2);
        in.number("angle", &r.angle, -360.0f, 360.0f);
        break;
    case RecipeKind::radialGradient:
        in.require("inner");
        in.require("outer");
        in.color("inner", &r.color);
        in.color("outer", &r.color2);
        in.fractions("center", &r.center);
        in.number("radius", &r.radius, 0.01f, 100.0f);
        break;
    case RecipeKind::panel:
        in.require("fill");
        in.color("fill", &r.color);
        in.color("fillTop", &r.color2, &r.hasColor2);
        in.color("border", &r.border);
        in.number("borderWidth", &r.borderWidth, 0.0f, float(maxSide));
        in.number("radius", &r.cornerRadius, 0.0f, float(maxSide));
        in.text("label", &r.label);
        in.color("labelColor", &r.labelColor);
        in.number("labelSize", &r.labelSize, 1.0f, float(maxSide));
        in.choice("icon", &r.shape, &r.hasIcon);
        in.color("iconColor", &r.iconColor);
        in.number("iconSize", &r.iconSize, 1.0f, float(maxSide));
        in.color("detail", &r.detail, &r.hasDetail);
        in.color("background", &r.background);
        break;
    case RecipeKind::icon:
        in.require("shape");
        in.require("color");
        in.choice("shape", &r.shape, &r.hasIcon);
        in.color("color", &r.iconColor);
        in.color("detail", &r.detail, &r.hasDetail);
        in.color("outline", &r.outline);
        in.number("outlineWidth", &r.outlineWidth, 0.0f, float(maxSide));
        in.number("padding", &r.padding, 0.0f, float(maxSide));
        in.number("rotation", &r.rotation, -360.0f, 360.0f);
        in.color("background", &r.background);
        break;
    }
    if (!in.ok()) return std::nullopt;
    return r;
}

namespace {

// Coverage of a pixel by a shape from its signed distance in pixels.
float coverage(float distancePx) { return std::clamp(0.5f - distancePx, 0.0f, 1.0f); }

Color darker(const Color& c) { return {c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a}; }

// Paints an icon into the square of half-side `half` (data pixels) around `centre`.
void paintIcon(Texture& t, const TextureRecipe& r, glm::vec2 centre, float half, float outlinePx) {
    if (half <= 0.0f) return;
    const float rad = r.rotation * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const Color detail = r.hasDetail ? r.detail : darker(r.iconColor);
    const int x0 = std::max(0, int(std::floor(centre.x - half - outlinePx - 1)));
    const int x1 = std::min(t.dataWidth(), int(std::ceil(centre.x + half + outlinePx + 1)));
    const int y0 = std::max(0, int(std::floor(centre.y - half - outlinePx - 1)));
    const int y1 = std::min(t.dataHeight(), int(std::ceil(centre.y + half + outlinePx + 1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 d = (glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) / half;
            // Turning the shape counterclockwise = sampling it clockwise.
            const glm::vec2 p(c * d.x + s * d.y, -s * d.x + c * d.y);
            const IconDistance dist = iconDistance(r.shape, p);
            const float body = dist.body * half, det = dist.detail * half;
            if (outlinePx > 0.0f) t.blendPixel(x, y, r.outline, coverage(body - outlinePx));
            t.blendPixel(x, y, r.iconColor, coverage(body));
            if (std::isfinite(det)) t.blendPixel(x, y, detail, std::min(coverage(det), coverage(body)));
        }
}

void fill(Texture& t, const Color& c) {
    for (int y = 0; y < t.dataHeight(); ++y)
        for (int x = 0; x < t.dataWidth(); ++x) t.setPixel(x, y, c);
}

} // namespace

Texture bakeTexture(const TextureRecipe& r, const Font* font) {
    const float k = r.resolution;
    const int w = std::max(1, int(std::lround(float(r.width) * k)));
    const int h = std::max(1, int(std::lround(float(r.height) * k)));
    Texture t(r.name, w, h);
    t.setLayoutSize(r.width, r.height);
    const glm::vec2 size{float(w), float(h)};

    switch (r.kind) {
    case RecipeKind::solid:
        fill(t, r.color);
        break;
    case RecipeKind::linearGradient: {
        const float rad = r.angle * 3.14159265f / 180.0f;
        const glm::vec2 dir(std::cos(rad), std::sin(rad));
        // Project the corners so the gradient runs exactly corner to corner along dir.
        float lo = 0.0f, hi = 0.0f;
        for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            const float v = glm::dot((corner - 0.5f) * size, dir);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec2 p = glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - size * 0.5f;
                const float f = hi > lo ? (glm::dot(p, dir) - lo) / (hi - lo) : 0.0f;
                t.setPixel(x, y, lerp(r.color, r.color2, std::clamp(f, 0.0f, 1.0f)));
            }
        break;
    }
    case RecipeKind::radialGradient: {
        const glm::vec2 c = r.center * size;
        const float reach = r.radius * std::min(size.x, size.y) * 0.5f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float f = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c) / reach;
                t.setPixel(x, y, lerp(r.color, r.color2, std::clamp(f, 0.0f, 1.0f)));
            }
        break;
    }
    case RecipeKind::panel: {
        fill(t, r.background);
        const glm::vec2 half = size * 0.5f;
        const float radius = std::min(r.cornerRadius * k, std::min(half.x, half.y));
        const float borderPx = r.borderWidth * k;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::vec2 q = glm::abs(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - half) - half + radius;
                const float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
                const Color inner = r.hasColor2 ? lerp(r.color, r.color2, (float(y) + 0.5f) / float(h)) : r.color;
                if (borderPx > 0.0f) t.blendPixel(x, y, r.border, coverage(d));
                t.blendPixel(x, y, inner, coverage(d + borderPx));
            }
        // Icon and label side by side, centred together.
        const float iconHalf = r.hasIcon ? (r.iconSize > 0 ? r.iconSize * k : std::min(size.x, size.y) * 0.6f) * 0.5f : 0;
        const float labelPx = (r.labelSize > 0 ? r.labelSize : float(r.height) * 0.5f) * k;
        const bool drawLabel = !r.label.empty() && font;
        const float labelWidth = drawLabel ? font->measure(r.label, labelPx).width : 0.0f;
        const float gap = (r.hasIcon && drawLabel) ? labelPx * 0.3f : 0.0f;
        float left = half.x - (iconHalf * 2 + gap + labelWidth) * 0.5f;
        if (r.hasIcon) {
            TextureRecipe icon = r;
            icon.outlineWidth = 0;
            paintIcon(t, icon, {left + iconHalf, half.y}, iconHalf, 0.0f);
            left += iconHalf * 2 + gap;
        }
        if (drawLabel) {
            // Centre on the cap height, which reads as centred for capitals and digits.
            // (capitals are about 0.78 of the ascent high).
            const float baseline = half.y - font->ascent(labelPx) * 0.39f;
            font->drawInto(t, r.label, labelPx, {left, baseline + font->descent(labelPx)}, TextAnchor::lowerLeft,
                           r.labelColor);
        }
        break;
    }
    case RecipeKind::icon: {
        fill(t, r.background);
        const float outlinePx = r.outlineWidth * k;
        const float halfSide = std::min(size.x, size.y) * 0.5f - r.padding * k - outlinePx;
        paintIcon(t, r, size * 0.5f, halfSide, outlinePx);
        break;
    }
    }
    return t;
}

} // namespace lw
