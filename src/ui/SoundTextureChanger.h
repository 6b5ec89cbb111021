#pragma once
// The settings page's sound button: its picture, following the game's one
// sound switch (SoundSwitch). The "SOUND" button command flips the switch's
// copy in memory (StaticVariables::soundOff) and sends "ChangeTexture" to the
// object named "AudioEffect", where this stores the new state, sets the master
// volume and shows it. It also follows the switch when the menu's round
// control flips it.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"

#include <string>

class SoundTextureChanger : public lw::Component {
public:
    std::string _soundOFF; // texture shown while sound is on (the button offers "off")
    std::string _soundON;  // texture shown while sound is off
    lw::Ref<lw::ScreenImage> _target;

    // The first frame shows (and applies) what is stored, so a stored "off"
    // holds when a scene opens and the button says the same as the round one.
    void onFirstFrame() override;
    void onFrame() override;
    void ChangeTexture();

    static void declare(lw::TypeBuilder<SoundTextureChanger>& t);

private:
    void showPicture();
};
