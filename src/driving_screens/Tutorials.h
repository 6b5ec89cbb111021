#pragma once
// A tutorial volume on the track of the first drive: when the player's car
// drives in, the game slows down and opens the prompt of this volume, and a
// moment later freezes until the player makes the prompted move.
#include "driving_screens/TutoManager.h"
#include "platform/core/Engine.h"

class Tutorials : public lw::Component {
public:
    TutoTypes _type = TutoTypes::forLeft; // the prompt of this volume

    void onTriggerEnter(lw::Collider& other) override;
    // The freeze, 0.2 s of game time after the car entered: only when the
    // prompt is still open (a quick swipe in the slow motion avoids it).
    void After();

    static void declare(lw::TypeBuilder<Tutorials>& t);
};
