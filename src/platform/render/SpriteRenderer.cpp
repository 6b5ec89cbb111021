/*
 * Works out a sprite's quad and texture coordinates, looking its texture up by name in the world's
 * TextureLibrary on each call.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/FieldTraits.h"
#include "platform/render/TextureLibrary.h"

namespace lw {

LW_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::declare(TypeBuilder<SpriteRenderer>& t) {
    LW_FIELD(t, sprite);
    LW_FIELD(t, color);
    LW_FIELD(t, flipX);
    LW_FIELD(t, flipY);
    LW_FIELD(t, order);
    LW_FIELD(t, pixelsPerUnit);
}

Rect SpriteRenderer::localRect() const {
    // The negated test also catches NaN, which would otherwise reach the division.
    if (sprite.empty() || !(pixelsPerUnit > 0.0f)) return {};
    // A 200 x 100 texture at 100 pixels per unit gives {-1, -0.5, 2, 1}.
    const glm::vec2 size = glm::vec2(TextureLibrary::of(world()).size(sprite)) / pixelsPerUnit;
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Rect SpriteRenderer::uv() const {
    // A flipped axis starts at 1 and runs back to 0.
    return {flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f, flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f};
}

const Texture* SpriteRenderer::spriteData() const { return TextureLibrary::of(world()).find(sprite); }

} // namespace lw
