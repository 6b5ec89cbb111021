#include "ui/SoundTextureChanger.h"

#include "platform/audio/Audio.h"
#include "progress/StaticVariables.h"

LW_REGISTER_COMPONENT(SoundTextureChanger);

void SoundTextureChanger::apply(bool mayUnmute) {
    const bool muted = StaticVariables::soundOff;
    if (lw::ScreenImage* image = _target.get())
        image->texture = muted ? _soundON : _soundOFF;
    else
        lw::Log::error("ui", "sound button picture on \"" + object().path() + "\" has no target image");
    if (muted)
        lw::Audio::setMasterVolume(0.0f);
    else if (mayUnmute)
        lw::Audio::setMasterVolume(1.0f);
}
