#pragma once
// A jump ramp: when the player's volume reaches it, the ramp switches its own
// collider off (one launch per ramp) and tells the car to jump with the named
// message "JumpCar", sent to the touching object and its parents.
#include "platform/core/Engine.h"

class Jumper : public lw::Component {
public:
    void onTriggerEnter(lw::Collider& other) override;
};
