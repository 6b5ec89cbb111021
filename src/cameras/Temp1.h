#pragma once
// Pushes its object one unit along the world z every frame while it is on the
// centre line (world x strictly between -1 and 1). Per frame, not per second.
#include "platform/core/Engine.h"

class Temp1 : public lw::Component {
public:
    void onFrame() override;

    static void declare(lw::TypeBuilder<Temp1>&);
};
