#include "menu_garage/SoundOnOffCanvas.h"

#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "progress/ProgressRecord.h"
#include "ui/SoundSwitch.h"

LW_REGISTER_COMPONENT(SoundOnOffCanvas);

void SoundOnOffCanvas::declare(lw::TypeBuilder<SoundOnOffCanvas>& t) {
    LW_FIELD(t, Soundon);
    LW_FIELD(t, onTexture);
    LW_FIELD(t, OffTexture);
    t.message("SwitchSound", &SoundOnOffCanvas::SwitchSound);
    t.message("Musicon", &SoundOnOffCanvas::Musicon);
}

void SoundOnOffCanvas::onCreate() {
    FirstTimeSoundOn();
    CheckSound();
}

void SoundOnOffCanvas::FirstTimeSoundOn() {
    if (lw::Prefs::getInt(ProgressRecord::oneTimeSoundCheckKey) != 0) return;
    lw::Log::info("sound", "SoundOn");
    lw::PrefGroup firstSound; // the mark only with the setting it marks
    SoundSwitch::Set(true);
    lw::Prefs::setInt(ProgressRecord::oneTimeSoundCheckKey, 1);
}

void SoundOnOffCanvas::CheckSound() {
    SoundSwitch::Apply();
    show(SoundSwitch::On());
}

void SoundOnOffCanvas::SwitchSound() {
    // The stored switch decides, not the copy in memory: that is what the
    // player sees after the next start.
    const bool on = !SoundSwitch::Load();
    SoundSwitch::Set(on);
    show(on);
    lw::Log::info("sound", on ? "On" : "Off");
}

void SoundOnOffCanvas::onFrame() {
    // The settings page's button may have switched since the last frame.
    if (shownOn_ != SoundSwitch::On()) show(SoundSwitch::On());
}

void SoundOnOffCanvas::show(bool soundOn) {
    shownOn_ = soundOn;
    if (lw::Object* off = OffTexture.get()) off->setActive(!soundOn);
    if (lw::Object* on = onTexture.get()) on->setActive(soundOn);
}
