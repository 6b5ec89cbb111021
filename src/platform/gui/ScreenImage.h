#pragma once
// A flat screen image: a texture drawn in a pixel rectangle placed on the screen
// in viewport fractions.
//
//   position (the object's world position): x, y in fractions of the screen
//     (0..1, origin bottom-left); z is the depth, higher z draws in front.
//   scale (the object's world scale), times the screen size, is a rectangle
//     centred on the position; the pixel inset (offset and size in pixels) is
//     added to it. Scale (0, 0, 1) gives exactly the inset placed at the
//     position; a negative scale shrinks the image on every side.
//   color is a tint where 0.5 in every channel draws the texture unchanged
//     (the drawn texel is texel x 2 x tint); alpha 0.5 is fully opaque, below
//     that partly transparent, 0 invisible. The default 0.5 grey is neutral.
//   enabled is the component's enabled flag.
#include "platform/core/Engine.h"
#include "platform/math/Rect.h"
#include "platform/math/Tintable.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace lw {

class Texture;

class ScreenImage : public Component, public Tintable {
public:
    std::string texture; // texture name; empty = no texture
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    Rect pixelInset;

    // The drawn rectangle in screen pixels, origin bottom-left (touch space).
    Rect screenRect(float screenWidth, float screenHeight) const;
    // Half-open: left <= x < right, bottom <= y < top.
    bool contains(glm::vec2 point, float screenWidth, float screenHeight) const;
    // The same, on the current screen size (lw::Input).
    Rect screenRect() const;
    bool contains(glm::vec2 point) const;

    bool hasTexture() const { return !texture.empty(); }
    // The texture's layout size in pixels; (0, 0) without a texture.
    glm::ivec2 textureSize() const;
    const Texture* textureData() const;

    float depth() const;
    // Drawn at all: active, enabled, textured and not fully transparent.
    bool visible() const;
    // What the renderer multiplies texels by: 2 x tint, alpha capped at 1.
    Color drawColor() const;

    Color tint() const override { return color; }
    void setTint(const Color& c) override { color = c; }

    // Every screen image whose object is active in the scene (enabled or not),
    // in scene order: roots in order, each object before its children.
    static std::vector<ScreenImage*> allActive(const World& world);
    // The enabled ones on active objects, kept as they are enabled (no scene
    // walk): what drawing needs each frame.
    static std::vector<ScreenImage*> allEnabled(const World& world);

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<ScreenImage>& t);
};

} // namespace lw
