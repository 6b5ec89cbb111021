#pragma once
// Spins a wheel about its own axle (its right axis), a fixed angle every frame.
#include "platform/core/Engine.h"

class Wheels : public lw::Component {
public:
    float speed = 0.0f; // degrees per frame

    void onFrame() override;

    static void declare(lw::TypeBuilder<Wheels>& t);

private:
    // The per-frame turn, kept while `speed` stays the same: a busy road has
    // hundreds of wheels, and this spares each one a sine and a cosine a frame.
    glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
    float turnSpeed_ = 0.0f;
};
