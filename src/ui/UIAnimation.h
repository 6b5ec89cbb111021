#pragma once
// A frame-by-frame animation: each picture of _loading is shown for `delay`
// seconds of game time, on the screen image of _target (texture mode) or as
// the sprite of _spriteTarget (sprite mode), once or looping.
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"

#include <string>
#include <vector>

class UIAnimation : public lw::Component {
public:
    lw::ObjectRef _target;              // texture mode; without one, this object
    std::vector<std::string> _loading;  // the frames, in order
    float delay = 0.1f;                 // seconds each frame is shown
    bool sprites = false;               // sprite mode
    bool loop = false;
    bool fromStart = false;             // start on the first frame
    lw::Ref<lw::SpriteRenderer> _spriteTarget;

    void onFirstFrame() override;
    // Starts the animation; each call runs one more at the same time.
    void AnimateTexture();
    // Shows frame `number` (from 0) on the target's screen image at once.
    void ChangeTexture(int number);

    static void declare(lw::TypeBuilder<UIAnimation>& t);

private:
    lw::Sequence Play();
    void show(size_t frame);
    bool reported_ = false;
};
