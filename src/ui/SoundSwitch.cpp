#include "ui/SoundSwitch.h"

#include "platform/audio/Audio.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

bool SoundSwitch::Load() {
    // Nothing stored yet is the first-run default, sound on (the menu stores
    // it on its first start); any stored text but "On" is off.
    const bool on = !lw::Prefs::hasKey("Sound") || lw::Prefs::getString("Sound") == "On";
    StaticVariables::soundOff = !on;
    return on;
}

void SoundSwitch::Apply() { lw::Audio::setMasterVolume(Load() ? 1.0f : 0.0f); }

void SoundSwitch::Set(bool on) {
    lw::Prefs::setString("Sound", on ? "On" : "Off");
    StaticVariables::soundOff = !on;
    lw::Audio::setMasterVolume(on ? 1.0f : 0.0f);
}

bool SoundSwitch::On() { return !StaticVariables::soundOff; }
