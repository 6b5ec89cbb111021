#pragma once
// Draws a texture as a flat quad in the world, facing the object's -z (toward
// a camera that looks along +z at it), centred on the object. Its size in
// world units is the texture's layout size / pixelsPerUnit, times the object's
// scale. Colour multiplies the texture (white = unchanged).
#include "platform/core/Engine.h"
#include "platform/math/Rect.h"
#include "platform/math/Tintable.h"

#include <glm/glm.hpp>

#include <string>

namespace lw {

class Texture;

class SpriteRenderer : public Component, public Tintable {
public:
    std::string sprite; // texture name; empty draws nothing
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int order = 0; // among sprites and transparent renderers: higher draws later
    float pixelsPerUnit = 100.0f;

    // The quad in the object's own space (before its scale), centred.
    Rect localRect() const;
    // Texture coordinates with the flips applied (a negative size runs backwards).
    Rect uv() const;
    const Texture* spriteData() const;
    bool visible() const { return isActiveAndEnabled() && !sprite.empty() && color.a > 0.0f; }

    Color tint() const override { return color; }
    void setTint(const Color& c) override { color = c; }

    static void declare(TypeBuilder<SpriteRenderer>& t);
};

} // namespace lw
