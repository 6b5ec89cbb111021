#pragma once
// The garage camera. For its first two seconds it eases in behind the shown
// car; from then on it orbits the car slowly by itself, follows horizontal and
// vertical drags of the pointer while the car page is current, and gives a
// short spin when the shown car changes ("MoveTheCamera"). It sits on the same
// object as the garage controller, whose car page flag it reads.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

class MenuCamera : public lw::Component {
public:
    lw::ObjectRef target;   // the car the camera looks at and orbits
    float smooth = 0.03f;   // roll smoothing time of the ease-in, seconds
    float distance = 5.0f;  // behind the target during the ease-in
    float yVelocity = 0.0f; // roll smoothing state
    float speed = 0.0f;     // ease-in speed factor
    float yOffset = 0.0f;   // height above the target during the ease-in
    float yOffset1 = 0.0f;  // vertical orbit rate
    bool _rotateAround = false;
    bool isSingleTouchEnabled = false;
    glm::vec3 initialPos{0.0f};
    float xDiff = 0.0f;
    float yDiff = 0.0f;
    float xOffset = 0.0f; // horizontal orbit rate
    float touchRightLimit = 0.0f;
    float touchLeftLimit = 0.0f;
    float response = 2.0f;
    float tempXDiff = 0.0f; // last horizontal movement: the idle orbit turns its way

    void onFirstFrame() override;
    void onFrame() override;
    void onLateFrame() override;
    void After() { _rotateAround = true; }
    void MoveTheCamera() { xOffset -= 180.0f; }

    static void declare(lw::TypeBuilder<MenuCamera>& t);
};
