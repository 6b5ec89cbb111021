#pragma once
// The sound button's picture and the master volume, following the in-memory
// mute flag StaticVariables::soundOff. The "SOUND" button command flips the
// flag and sends "ChangeTexture" to the object named "AudioEffect".
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"

#include <string>

class SoundTextureChanger : public lw::Component {
public:
    std::string _soundOFF; // texture shown while sound is on (the button offers "off")
    std::string _soundON;  // texture shown while sound is off
    lw::Ref<lw::ScreenImage> _target;

    // On its first frame the changer shows the picture for the in-memory mute
    // and mutes when it is set, but never turns sound back on: a scene opening
    // must not undo the stored "sound off" the player chose on the canvas
    // control. Only a press of the button ("ChangeTexture") can unmute.
    void onFirstFrame() override { apply(false); }
    void ChangeTexture() { apply(true); }

    static void declare(lw::TypeBuilder<SoundTextureChanger>& t) {
        t.field("_soundOFF", &SoundTextureChanger::_soundOFF);
        t.field("_soundON", &SoundTextureChanger::_soundON);
        t.field("_target", &SoundTextureChanger::_target);
        t.message("ChangeTexture", &SoundTextureChanger::ChangeTexture);
    }

private:
    void apply(bool mayUnmute);
};
