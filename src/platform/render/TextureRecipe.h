#pragma once
// One procedural texture as content/textures/*.json describes it, and the
// painter that bakes it. A recipe file is an object of named recipes:
//
//   { "ButtonPlay": {"kind": "panel", "size": [320, 112], "fill": "#2f9e44",
//                    "border": "#ffffff", "borderWidth": 6, "radius": 28, "label": "PLAY"},
//     "IconStar":   {"kind": "icon", "shape": "star", "size": [96, 96], "color": "#ffd43b"} }
//
// docs/gui.md lists every kind and key. parse() checks everything, so a recipe
// that parses always bakes.
#include "platform/core/FieldInfo.h"
#include "platform/render/IconShapes.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace lw {

class Font;

LW_ENUM(RecipeKind, solid, linearGradient, radialGradient, panel, icon);

struct TextureRecipe {
    std::string name;
    RecipeKind kind = RecipeKind::solid;
    int width = 0, height = 0; // layout size in pixels
    float resolution = 1.0f;   // data size = layout size x resolution

    // solid: color. linearGradient: from = color, to = color2, angle (degrees,
    // 0 runs left to right, 90 bottom to top). radialGradient: inner = color,
    // outer = color2, center (fractions), radius (1 = half the smaller side).
    Color color{1, 1, 1, 1};
    Color color2{1, 1, 1, 1};
    float angle = 90.0f;
    glm::vec2 center{0.5f, 0.5f};
    float radius = 1.0f;

    // panel: fill = color, fillTop = color2 when hasColor2 (a vertical gradient).
    bool hasColor2 = false;
    Color border{0, 0, 0, 0};
    float borderWidth = 0.0f;
    float cornerRadius = 0.0f;
    std::string label;
    Color labelColor{1, 1, 1, 1};
    float labelSize = 0.0f; // 0: half the height

    // icon (also a panel's optional icon).
    bool hasIcon = false;
    IconShape shape = IconShape::circle;
    Color iconColor{1, 1, 1, 1};
    Color detail{0, 0, 0, 0};
    bool hasDetail = false;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    float padding = 0.0f;
    float iconSize = 0.0f; // panel icons: 0 = 0.6 x the smaller side
    float rotation = 0.0f; // degrees, counterclockwise
    Color background{0, 0, 0, 0};

    // Checks one entry; nullopt and *error ("unknown key \"x\"", ...) on failure.
    static std::optional<TextureRecipe> parse(const std::string& name, const Json& json, std::string* error);
};

// Bakes a parsed recipe. `font` draws labels; null leaves them out.
Texture bakeTexture(const TextureRecipe& recipe, const Font* font);

} // namespace lw
