#pragma once
// A follower that stays `distance` behind its target at the target's height,
// swings round with the target's heading through a critically damped
// smoothing, and faces it.
#include "platform/core/Engine.h"

class Temp : public lw::Component {
public:
    lw::ObjectRef target;  // the object followed
    float smooth = 0.3f;   // smooth time of the heading, seconds
    float distance = 5.0f; // behind the target

    void onFrame() override;

    static void declare(lw::TypeBuilder<Temp>& t);

private:
    float yVelocity = 0.0f; // state of the heading smoothing
};
