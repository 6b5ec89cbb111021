#pragma once
// A follower with nothing to do: scene data may carry it, and it moves nothing.
#include "platform/core/Engine.h"

class SmoothFollow : public lw::Component {
public:
    static void declare(lw::TypeBuilder<SmoothFollow>&);
};
