#pragma once
// The menu's credits roll. While the credits show, the roll climbs by itself
// from its lowest height _min towards _max, follows vertical drags (mouse or
// touch) and starts again from height 0 once it reaches _max. While they do
// not show it waits at height 0. The menu controller opens and closes the
// credits through moveCredits.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

class SwipeForCredits : public lw::Component {
public:
    lw::ObjectRef _target; // the roll: this component's own object
    float _min = 0.0f;     // lowest height of the roll
    float _max = 0.0f;     // highest height; reaching it restarts the roll
    glm::vec3 _targetVal{0.0f}; // where the roll eases towards
    static inline bool moveCredits = false; // the credits are showing (set by the menu controller)

    void onFirstFrame() override;
    void onFrame() override;
    void onDisable() override;

    static void declare(lw::TypeBuilder<SwipeForCredits>& t);

private:
    void setHeight(float y);
};
