#pragma once
// A scrolling texture: the main texture offset of this object's own material
// follows game time.
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

class TextureAnimation : public lw::Component {
public:
    bool xAxis = false;
    bool yAxis = false;
    float scrollSpeed = 0.0f; // texture units per second
    float offset = 0.0f;      // the current scroll amount

    void onFirstFrame() override;
    void onFrame() override;

    static void declare(lw::TypeBuilder<TextureAnimation>& t);

private:
    // The renderer whose own material copy scrolls; other renderers sharing
    // the material stay still.
    lw::Ref<lw::MeshRenderer> _mat;
};
