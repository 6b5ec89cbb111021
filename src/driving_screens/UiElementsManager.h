#pragma once
// The driving scene's HUD, on the manager object next to the mission manager,
// which switches its pages when the game is paused, failed or won.
#include "platform/core/Engine.h"

class MissionCompleteandFail;

class UiElementsManager : public lw::Component {
public:
    lw::ObjectRef missionFail;      // the fail page
    lw::ObjectRef missionPause;     // the pause page of the mission manager's pause toggle
    lw::ObjectRef missionComplete;  // the completed page
    lw::ObjectRef playAreaElements; // in-play controls and read-outs
    lw::ObjectRef objectiveTitle;   // caption of the objective counter
    lw::Ref<MissionCompleteandFail> _missionCompPage; // results component of the completed page

    static void declare(lw::TypeBuilder<UiElementsManager>& t);
};
