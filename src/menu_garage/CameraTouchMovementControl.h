#pragma once
// Turns its object by one-finger drags (yaw freely, pitch within limits) and
// eases its local position to a target. In the garage it carries the key
// light, so a drag sweeps the light round the car. Creating it also limits how
// far the main camera draws the objects of two layers (13 and 19: 50 units).
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

class CameraTouchMovementControl : public lw::Component {
public:
    static inline CameraTouchMovementControl* Instance = nullptr; // the last one created

    bool isSingleTouchEnabled = false;
    glm::vec3 initialPos{0.0f};
    float xDiff = 0.0f;
    float yDiff = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    glm::vec3 eulerAngle{0.0f};
    float response = 0.1f;
    float yMinLimit = 10.0f;
    float yMaxLimit = 80.0f;
    float touchRightLimit = 0.0f;
    float touchLeftLimit = 0.0f;
    glm::vec3 targetPos{0.0f}; // the local position the object eases to
    float f_PosLerpSpeed = 2.0f;

    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void onFrame() override;
    void CheckForLerpingPosition();

    static void declare(lw::TypeBuilder<CameraTouchMovementControl>& t);
};
