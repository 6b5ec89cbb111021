/*
 * Alternates a screen image between two textures, starting a new one-second wait after each swap.
 */
#include "ui/PlayButtonGlow.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(PlayButtonGlow);

void PlayButtonGlow::declare(lw::TypeBuilder<PlayButtonGlow>& t) {
    LW_FIELD(t, _play);
    LW_FIELD(t, _targetTexture);
}

void PlayButtonGlow::onFirstFrame() { startTime = float(lw::Time::time()); }

void PlayButtonGlow::onFrame() {
    const float now = float(lw::Time::time());
    if (!(now > startTime + 1.0f)) return;
    lw::ScreenImage* image = _targetTexture.get();
    if (!image || _play.size() < 2) {
        // A failed check leaves startTime alone, so this branch is reached again on every later
        // frame; the flag keeps the error to one log line.
        if (!reported_)
            lw::Log::error("ui", "play button glow \"" + object().path() + "\" needs a target image and two pictures");
        reported_ = true;
        return;
    }
    // An image showing neither picture starts with the first.
    image->texture = image->texture == _play[0] ? _play[1] : _play[0];
    startTime = now;
}
