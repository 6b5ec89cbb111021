#pragma once
// Drag-scrolling for screens: the object glides along world x (or y) toward a
// target that moving fingers push, between two limits, with smoothing. It
// heads for the upper limit from its first frame on.
#include "platform/core/Engine.h"

class SwipeScriptnew : public lw::Component {
public:
    float _min = 0.0f; // limits of the moved coordinate, world units
    float _max = 0.0f;
    float kk_speed = 2.0f; // world units per pixel of drag, per second of frame time
    bool horizontal = true; // true: moves along world x; false: along world y

    void onFirstFrame() override;
    void onFrame() override;

    const glm::vec3& target() const { return _targetVal; }

    static void declare(lw::TypeBuilder<SwipeScriptnew>& t);

private:
    glm::vec3 _targetVal{0.0f};
};
