/*
 * Checks one JSON entry and turns it into a TextureRecipe, and bakes such a recipe in a single
 * call. Parsing settles the kind first, then refuses keys that kind doesn't know, then reads the
 * size, the resolution and the kind's own fields. Those reads go through one Reader, which keeps
 * the first error and skips everything after it. Baking runs a TextureBake to its end, the same
 * painter that TextureLibrary steps through a few rows per frame.
 */
#include "platform/render/TextureRecipe.h"

#include "platform/core/FieldTraits.h"
#include "platform/render/Font.h"
#include "platform/render/TextureBake.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace lw {

namespace {

// Also the upper limit for widths, radii and label or icon sizes. TextureLibrary::addRecipeEntries
// repeats 2048 when it keeps the size of a broken entry, so change both together.
constexpr int maxSide = 2048;

// Colours in recipes read exactly like colours in scene data.
class NoReferences : public FieldContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
    const Template* resolveTemplate(std::string_view, std::string*) override { return nullptr; }
};

// Must match the switch in parse(): a key read there but not listed here is refused as unknown,
// and one listed but not read is accepted without effect.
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

// The first failure sticks: later reads return at once, so parse() can call them in a row and test
// ok() at the end. An absent key is no error and leaves the recipe's default. It keeps references
// to the JSON and the error text, which must outlive it.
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
        // Compared as double before narrowing, so 1e300 is refused instead of overflowing a float.
        // The limits are floats: 0.01f is slightly below 0.01, so a written 0.01 passes.
        if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) {
            fail(key, "expected a number from " + trim(lo) + " to " + trim(hi));
            return;
        }
        *out = v.get<float>();
    }
    // `present` is set only after a good read, which tells a written colour from the default.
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

// rfind from position 0 tests just the prefix, so renaming "border" to "//border" switches that
// key off.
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
    // Stop before the key check: without a valid kind, the default (solid) would choose the list
    // and blame the wrong key.
    if (!in.ok()) return std::nullopt;

    const auto& allowed = keysOf(r.kind);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "kind" || k == "size" || k == "resolution" || ignoredKey(k)) continue;
        // A misspelt optional key would otherwise leave its default in place unnoticed.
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
        // The order matters: array and length before indexing, whole number before reading. 64-bit
        // values keep 4294967297 from wrapping to 1 and passing.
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
        // The default 0 means "left out", so a written 0 is refused; iconSize below works the same
        // way.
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
        // Goes to iconColor, not color, the same field a panel's icon uses.
        in.color("color", &r.iconColor);
        in.color("detail", &r.detail, &r.hasDetail);
        in.color("outline", &r.outline);
        in.number("outlineWidth", &r.outlineWidth, 0.0f, float(maxSide));
        in.number("padding", &r.padding, 0.0f, float(maxSide));
        in.number("rotation", &r.rotation, -360.0f, 360.0f);
        in.color("background", &r.background);
        break;
    }
    // One check covers every read since the kind; a partly filled recipe is dropped here.
    if (!in.ok()) return std::nullopt;
    return r;
}

Texture bakeTexture(const TextureRecipe& r, const Font* font) {
    TextureBake bake(r, font);
    // 1 << 30 exceeds any height (at most 2048), so one step can paint all rows; the loop is for
    // the label's separate step.
    while (!bake.step(1 << 30)) {
    }
    return bake.take();
}

} // namespace lw
