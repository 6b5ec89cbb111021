#pragma once
// The player car's moving root: carries the car forward along its own heading
// at the mission speed, and pulls that speed back to the cruise speed after
// boosts (slowly, 5 a second) and after hits (with a rate that keeps growing).
// It also settles itself on its parent: heading, centre line and scale, so a
// road piece that takes the car over turns it onto its own course.
#include "platform/core/Engine.h"

class MoveObject : public lw::Component {
public:
    float speed = 0.0f; // cruise speed: the mission speed at the first frame

    void onFirstFrame() override;
    void onFrame() override;

    static void declare(lw::TypeBuilder<MoveObject>& t);

private:
    float valToIncrease = 1.0f; // current catch-up rate, units per second per second
    glm::vec3 _localScaleatStart{1.0f};
};
