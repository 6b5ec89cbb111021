#pragma once
// Marks an obstacle. It reacts to nothing itself: the car's contact handler
// knows obstacles by their tag or name and ends the run there.
#include "platform/core/Engine.h"

class Obstacle : public lw::Component {
public:
    void onTriggerEnter(lw::Collider&) override {}
};
