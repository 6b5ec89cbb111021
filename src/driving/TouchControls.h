#pragma once
// Turns the primary pointer into the car's swipes: one swipe per press, up,
// left, right or down, recognised in the frame the pointer has travelled far
// enough from where it went down (a twenty-fifth of the screen width), and
// handed to the car at once. It also runs while the game is frozen, so a
// tutorial prompt can be answered.
#include "platform/core/Engine.h"

LW_ENUM(SwipeDirection, Null, Duck, Jump, Right, Left);

class TouchControls : public lw::Component {
public:
    void onFirstFrame() override;
    void onFrame() override;

    // The movement (pixels) classified as a swipe on a screen this wide.
    static SwipeDirection Classify(float inputX, float inputY, float screenWidth, float sensitivity = 25.0f);

    SwipeDirection swipeDirection() const { return sSwipeDirection; }

private:
    void Dispatch();

    float fSensitivity = 25.0f; // screen width / this = the shortest swipe
    SwipeDirection sSwipeDirection = SwipeDirection::Null;
    float fInitialX = 0.0f, fInitialY = 0.0f;
    float fFinalX = 0.0f, fFinalY = 0.0f;
    int iTouchStateFlag = 0; // 0 idle, 1 tracking a press, 2 swipe recognised
    float inputX = 0.0f, inputY = 0.0f; // movement since the press
    float slope = 0.0f;                  // inputY / inputX
    float fDistance = 0.0f;              // length of the movement
};
