#include "ui/SoundTextureChanger.h"

#include "platform/core/FieldTraits.h"
#include "progress/StaticVariables.h"
#include "ui/SoundSwitch.h"

LW_REGISTER_COMPONENT(SoundTextureChanger);

void SoundTextureChanger::declare(lw::TypeBuilder<SoundTextureChanger>& t) {
    LW_FIELD(t, _soundOFF);
    LW_FIELD(t, _soundON);
    LW_FIELD(t, _target);
    t.message("ChangeTexture", &SoundTextureChanger::ChangeTexture);
}

void SoundTextureChanger::onFirstFrame() {
    SoundSwitch::Apply();
    showPicture();
}

void SoundTextureChanger::onFrame() {
    // Cheap: the picture follows the copy in memory, which the round control may flip.
    if (lw::ScreenImage* image = _target.get()) {
        const std::string& wanted = SoundSwitch::On() ? _soundOFF : _soundON;
        if (image->texture != wanted) image->texture = wanted;
    }
}

void SoundTextureChanger::ChangeTexture() {
    // The command has flipped the copy in memory: that is the player's choice now.
    SoundSwitch::Set(!StaticVariables::soundOff);
    showPicture();
}

void SoundTextureChanger::showPicture() {
    if (lw::ScreenImage* image = _target.get())
        image->texture = SoundSwitch::On() ? _soundOFF : _soundON;
    else
        lw::Log::error("ui", "sound button picture on \"" + object().path() + "\" has no target image");
}
