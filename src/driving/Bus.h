#pragma once
// A bus: drives ahead along its heading once the player is within 350 units.
// It looks at nothing in front and takes no hits.
#include "platform/core/Engine.h"

class Bus : public lw::Component {
public:
    float _speed = 0.0f; // units per second

    void onFirstFrame() override;
    void onFrame() override;

    static void declare(lw::TypeBuilder<Bus>& t);

private:
    lw::ObjectRef _player;
};
