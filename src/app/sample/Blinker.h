#pragma once
// Sample: switches another object on and off with a repeating delayed call.
#include "platform/core/Engine.h"

class Blinker : public lw::Component {
public:
    lw::ObjectRef target;
    float interval = 0.5f;
    int toggles = 0;

    void onFirstFrame() override;
    void Toggle();
    static void declare(lw::TypeBuilder<Blinker>& t);
};
