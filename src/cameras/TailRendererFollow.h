#pragma once
// Keeps the boost trail's object at a fixed place from the object it follows:
// half a unit above it and 37 ahead along the world z. The trail ribbon's own
// attach offset then says where on the car the trail leaves from.
#include "platform/core/Engine.h"

class TailRendererFollow : public lw::Component {
public:
    lw::ObjectRef target; // the object followed

    void onFrame() override;

    static void declare(lw::TypeBuilder<TailRendererFollow>& t);
};
