#pragma once
// Sample: turns its object at a steady rate about its own axes.
#include "platform/core/Engine.h"

class Spinner : public lw::Component {
public:
    glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};

    void onFrame() override;
    static void declare(lw::TypeBuilder<Spinner>& t);
};
