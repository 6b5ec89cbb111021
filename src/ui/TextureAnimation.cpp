/*
 * Scrolls a material by writing its main texture offset each frame from the absolute game clock.
 * The first-frame step keeps a reference to the renderer, and the per-frame step does nothing once
 * that reference is empty.
 */
#include "ui/TextureAnimation.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(TextureAnimation);

void TextureAnimation::declare(lw::TypeBuilder<TextureAnimation>& t) {
    LW_FIELD(t, xAxis);
    LW_FIELD(t, yAxis);
    LW_FIELD(t, scrollSpeed);
    LW_FIELD(t, offset);
}

void TextureAnimation::onFirstFrame() {
    lw::MeshRenderer* renderer = get<lw::MeshRenderer>();
    if (renderer) renderer->material(0); // takes the own copy now
    _mat = renderer;
}

void TextureAnimation::onFrame() {
    lw::MeshRenderer* renderer = _mat.get();
    if (!renderer) return;
    // Computed from total time, not accumulated: speed 0.5 at 4 seconds gives 2.0, whatever the
    // frame rate.
    offset = float(lw::Time::time()) * scrollSpeed;
    lw::Material& material = renderer->material(0);
    if (xAxis) material.mainTextureOffset = {offset, 0.0f};
    // With both axes set, the y scroll wins.
    if (yAxis) material.mainTextureOffset = {0.0f, offset};
}
