#pragma once
// The garage's first-visit tutorial: a pulsing hand that points at the control
// the player has to press next (the gold purchase of the first car, the car
// page's play, the first theme, the briefing's play). While it runs the garage
// controller refuses everything that would leave that path. It is offered on
// one garage visit only: the stored flag is set as soon as it starts.
#include "platform/core/Engine.h"

class GarageTuto : public lw::Component {
public:
    lw::ObjectRef finger;         // the pointer, a screen image
    lw::ObjectRef car1Pos;        // step 1
    lw::ObjectRef buyPos;         // step 2: the gold buy control
    lw::ObjectRef playPos;        // step 3: the car page's play
    lw::ObjectRef stuntRunPos;    // step 4: the first theme
    lw::ObjectRef missionPlayPos; // step 5: the briefing's play
    bool tutoShowing = false;

    void onFirstFrame() override;
    // Hides the pointer, moves it to the place of the step and shows it again 1 s later.
    void SetTuto(int number);
    void After();

    static void declare(lw::TypeBuilder<GarageTuto>& t);
};
