#pragma once
// The driving scene's pause: the back key (Escape on a desktop) toggles it at
// any moment, and the pause page's buttons call OnButtonClick with their name.
// It keeps no state of its own: the time scale says whether the game stands,
// so the back key also ends a pause or a tutorial freeze set elsewhere. Once a
// results page is up the back key leaves it alone: the mission is over.
// The pause page also opens when the app comes back from an interruption
// (the frame's input says so) and at a gamepad's Start.
#include "platform/core/Engine.h"

#include <string>

class pausemenu : public lw::Component {
public:
    lw::ObjectRef Pausemenu;        // shown during play: the way to the pause page
    lw::ObjectRef ResumeMenuParent; // the pause page with resume, retry and home

    void onFirstFrame() override;
    void onFrame() override;

    // "Pause", "Resume", "Retry" or "Home", compared exactly; others do nothing.
    void OnButtonClick(const std::string& ButtonName);

    static void declare(lw::TypeBuilder<pausemenu>& t);

private:
    void pause();
    void resume();
    void show(const lw::ObjectRef& ref, bool shown);
};
