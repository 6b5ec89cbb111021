#pragma once
// Sample: hops up and down with a timed sequence, forever while active.
#include "platform/core/Engine.h"

class Hopper : public lw::Component {
public:
    float height = 2.0f;
    float pause = 0.25f;
    int hops = 0;

    void onEnable() override;
    static void declare(lw::TypeBuilder<Hopper>& t);

private:
    lw::Sequence Hop();
};
