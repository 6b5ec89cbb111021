#include "menu_garage/SoundOnOffCanvas.h"

#include "platform/audio/Audio.h"
#include "platform/prefs/Prefs.h"

LW_REGISTER_COMPONENT(SoundOnOffCanvas);

namespace {
// Any stored text but "On" counts as off.
bool storedSoundOn() { return lw::Prefs::getString("Sound") == "On"; }
} // namespace

void SoundOnOffCanvas::onCreate() {
    FirstTimeSoundOn();
    CheckSound();
}

void SoundOnOffCanvas::FirstTimeSoundOn() {
    if (lw::Prefs::getInt("OneTimeSoundCheck") != 0) return;
    lw::Log::info("sound", "SoundOn");
    {
        lw::PrefGroup firstSound; // the mark only with the setting it marks
        lw::Prefs::setString("Sound", "On");
        lw::Prefs::setInt("OneTimeSoundCheck", 1);
    }
    lw::Audio::setMasterVolume(1.0f);
}

void SoundOnOffCanvas::CheckSound() {
    const bool on = storedSoundOn();
    lw::Audio::setMasterVolume(on ? 1.0f : 0.0f);
    show(on);
}

void SoundOnOffCanvas::SwitchSound() {
    if (!storedSoundOn()) {
        show(true);
        lw::Log::info("sound", "On");
        lw::Prefs::setString("Sound", "On");
        lw::Audio::setMasterVolume(1.0f);
    } else {
        lw::Audio::setMasterVolume(0.0f);
        show(false);
        lw::Prefs::setString("Sound", "Off");
        lw::Log::info("sound", "Off");
    }
}

void SoundOnOffCanvas::show(bool soundOn) {
    if (lw::Object* off = OffTexture.get()) off->setActive(!soundOn);
    if (lw::Object* on = onTexture.get()) on->setActive(soundOn);
}
