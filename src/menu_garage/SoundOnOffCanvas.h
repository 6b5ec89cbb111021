#pragma once
// The menu's round sound control. It shows the game's one sound switch
// (SoundSwitch: stored under "Sound", "On" / "Off") with two pictures, flips
// it when tapped, and follows it when the settings page's button flips it; the
// first control ever created turns sound on once per preference store.
#include "platform/core/Engine.h"
#include "platform/gui/CanvasButton.h"

class SoundOnOffCanvas : public lw::Component {
public:
    lw::Ref<lw::CanvasButton> Soundon; // the switch control; its button calls Musicon
    lw::ObjectRef onTexture;           // shown while sound is on
    lw::ObjectRef OffTexture;          // shown while sound is off

    void onCreate() override;
    void onFrame() override;
    void FirstTimeSoundOn();
    void CheckSound();
    void SwitchSound();
    void Musicon() { SwitchSound(); }

    static void declare(lw::TypeBuilder<SoundOnOffCanvas>& t);

private:
    void show(bool soundOn);
    bool shownOn_ = true; // the picture shown now
};
