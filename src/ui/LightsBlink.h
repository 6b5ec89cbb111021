#pragma once
// Blinking lights: after a start delay the target goes off, on, off, ... for
// waitDelay seconds each. The target is the object's first child; an object
// without children blinks its own renderers, so the blinking keeps going
// (switching its own object off would stop this component for good).
#include "platform/core/Engine.h"

class LightsBlink : public lw::Component {
public:
    float waitDelay = 0.0f;  // seconds between toggles
    float startDelay = 0.0f; // seconds before blinking starts

    void onFirstFrame() override;
    void onFrame() override;
    void After();

    static void declare(lw::TypeBuilder<LightsBlink>& t);

private:
    lw::ObjectRef _target;
    bool on = false;         // the state applied at the next toggle
    bool startBlink = false; // the start delay has passed
    float curTime = 0.0f;    // time of the last toggle (or of the first frame)
};
