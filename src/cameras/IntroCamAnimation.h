#pragma once
// The intro cameras that fly past the car at the start of a mission, and the
// end camera that turns toward the car once it is won. The mission manager
// switches them on and off; the car is the car controller's active one.
//
// An intro camera moves along its parent's z (or x with `side`) at `_val`
// a second and keeps its rotation; with `fromUp` it also climbs at twice that,
// rushes on at 310 a second and keeps the car in view. An end camera leaves
// its parent where it stands, puts the game in half-speed slow motion and
// only watches the car.
#include "platform/core/Engine.h"

class IntroCamAnimation : public lw::Component {
public:
    static constexpr float rushSpeed = 310.0f;  // extra forward speed of a `fromUp` flight
    static constexpr float endSlowMotion = 0.5f; // time scale once an end camera shows

    float _val = 0.0f;   // speed of the fly-past, units per second
    bool side = false;   // fly along the local x axis instead of z
    bool endCam = false; // no flight: only look at the car
    bool fromUp = false; // also climb, rush forward and look at the car

    void onFirstFrame() override;
    void onFrame() override;
    void After() {} // a delayed-call target that has nothing left to do

    static void declare(lw::TypeBuilder<IntroCamAnimation>& t);
};
