#pragma once
// Spins a wheel about its own axle (its right axis), a fixed angle every frame.
#include "platform/core/Engine.h"

class Wheels : public lw::Component {
public:
    float speed = 0.0f; // degrees per frame

    void onFrame() override;

    static void declare(lw::TypeBuilder<Wheels>& t) { t.field("speed", &Wheels::speed); }
};
