#pragma once
// Everything the 2D GUI draws this frame, in order, as textured quads in screen
// pixels: the renderer only draws the list.
//
// Order: screen images and screen texts together, by depth z (higher z later,
// in front; at equal depth images come before texts, then creation order,
// which is scene order for loaded scenes), then each canvas by its sort order
// with its elements in draw order. Canvas elements draw only under a Canvas.
// The tween service's full-screen fade is not in the list: the renderer draws
// it over everything.
#include "platform/math/Rect.h"
#include "platform/math/Color.h"

#include <vector>

namespace lw {

class World;
class Texture;
struct FontAtlas;

struct GuiQuad {
    const Texture* texture = nullptr;  // RGBA picture, or null
    const FontAtlas* atlas = nullptr;  // glyph coverage (alpha only), or null
    Rect rect;                         // screen pixels, origin bottom-left
    Rect uv{0, 0, 1, 1};               // 0..1, origin bottom-left; negative size = flipped
    Color color{1, 1, 1, 1};           // multiplies the texel (or coverage); neither = a solid quad
};

class GuiDrawList {
public:
    // Rebuilds the list for this screen size.
    void build(const World& world, float screenWidth, float screenHeight);
    const std::vector<GuiQuad>& quads() const { return quads_; }

private:
    std::vector<GuiQuad> quads_;
};

} // namespace lw
