#pragma once
// Spins its object about the world vertical through its own position; a
// child placed off-centre orbits it.
#include "platform/core/Engine.h"

class RotateSelf : public lw::Component {
public:
    float speed = 0.0f; // degrees per second

    void onFrame() override;

    static void declare(lw::TypeBuilder<RotateSelf>& t);
};
