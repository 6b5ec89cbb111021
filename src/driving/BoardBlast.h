#pragma once
// A road-side board that anything knocks away: at the first contact it turns
// into a simulated body, gets one random push to the left or right (a little
// more often to the right), upward and forward, and is gone 3 s later.
#include "platform/core/Engine.h"

class BoardBlast : public lw::Component {
public:
    void onTriggerEnter(lw::Collider& other) override;
    void After();

    static void declare(lw::TypeBuilder<BoardBlast>& t);

private:
    float val = 0.0f; // side of the push, -1 or +1
};
