#pragma once
// The settings page's ghost button: "GHOST ON" while ghosts are shown, "GHOST
// OFF" while they are hidden (GhostStore's switch, stored under "GhostShown").
// The "GHOST" command flips the switch and sends "ShowGhostSwitch" here.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"

#include <string>

class GhostSwitchPicture : public lw::Component {
public:
    std::string onTexture;  // shown while ghosts are shown
    std::string offTexture; // shown while they are hidden
    lw::Ref<lw::ScreenImage> target;

    void onFirstFrame() override { ShowGhostSwitch(); }
    void ShowGhostSwitch();
    // Flips the stored switch (the command's action).
    static void Toggle();

    static void declare(lw::TypeBuilder<GhostSwitchPicture>& t);
};
