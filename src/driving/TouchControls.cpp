/*
 * Follows one pointer press through three states: the press stores a start point, each frame
 * measures the movement from it, and Classify turns that into a direction. The first direction
 * found goes to the car through Dispatch, and the state returns to idle until another press is
 * reported. Input is ignored once the mission has failed or completed.
 */
#include "driving/TouchControls.h"

#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "platform/input/Input.h"

#include <cmath>

LW_REGISTER_COMPONENT(TouchControls);

void TouchControls::onFirstFrame() {
    sSwipeDirection = SwipeDirection::Null;
    fInitialX = fInitialY = fFinalX = fFinalY = 0.0f;
    iTouchStateFlag = 0;
    inputX = inputY = 0.0f;
    slope = fDistance = 0.0f;
}

SwipeDirection TouchControls::Classify(float x, float y, float screenWidth, float sensitivity) {
    // IEEE division on purpose: a straight vertical movement has an infinite slope.
    const float slope = y / x;
    const float distance = std::sqrt(x * x + y * y);
    // With sensitivity 25, a screen 1000 pixels wide needs more than 40 pixels of travel. A
    // pointer that has not moved also ends here, before its 0/0 slope could matter.
    if (distance <= screenWidth / sensitivity) return SwipeDirection::Null;
    // Steeper than 45 degrees is up or down, flatter is sideways; exactly 45 is nothing.
    if ((x >= 0 && y > 0 && slope > 1) || (x <= 0 && y > 0 && slope < -1)) return SwipeDirection::Jump;
    // A movement of (60, 30) has slope 0.5 and goes right; (30, 60) has slope 2 and was already
    // taken as a jump.
    if (x > 0 && ((y >= 0 && slope >= 0 && slope < 1) || (y <= 0 && slope > -1 && slope <= 0)))
        return SwipeDirection::Right;
    if (x < 0 && ((y >= 0 && slope > -1 && slope <= 0) || (y <= 0 && slope >= 0 && slope < 1)))
        return SwipeDirection::Left;
    if ((x >= 0 && y < 0 && slope < -1) || (x <= 0 && y < 0 && slope > 1)) return SwipeDirection::Duck;
    return SwipeDirection::Null;
}

void TouchControls::onFrame() {
    if (const GameManager* gm = GameManager::_manager)
        if (gm->_status == gameStatus::failed || gm->_status == gameStatus::completed) return;

    // A release before recognition cancels the press, so a tap sends nothing to the car.
    if (lw::Input::pointerReleased()) iTouchStateFlag = 0;
    if (iTouchStateFlag == 0) {
        if (!lw::Input::pointerPressed()) return;
        const glm::vec2 p = lw::Input::pointerPosition();
        fInitialX = p.x;
        fInitialY = p.y;
        // The last result stays readable through swipeDirection() until a new press clears it
        // here.
        sSwipeDirection = SwipeDirection::Null;
        iTouchStateFlag = 1;
    }
    if (iTouchStateFlag == 1) {
        const glm::vec2 p = lw::Input::pointerPosition();
        fFinalX = p.x;
        fFinalY = p.y;
        inputX = fFinalX - fInitialX;
        inputY = fFinalY - fInitialY;
        slope = inputY / inputX;
        fDistance = std::sqrt(inputX * inputX + inputY * inputY);
        sSwipeDirection = Classify(inputX, inputY, float(lw::Input::screenWidth()), fSensitivity);
        // An exact diagonal also lands here; the start point is kept, so further movement can
        // still settle the direction.
        if (sSwipeDirection == SwipeDirection::Null) return; // keep tracking
        iTouchStateFlag = 2;
    }
    if (iTouchStateFlag == 2) {
        // The rest of this press is ignored until the pointer comes up.
        iTouchStateFlag = 0;
        Dispatch();
    }
}

void TouchControls::Dispatch() {
    CarController* car = CarController::_carControl;
    if (!car) return;
    switch (sSwipeDirection) {
    case SwipeDirection::Jump: car->UpSwipe(); break;
    case SwipeDirection::Left: car->LeftMove(); break;
    case SwipeDirection::Right: car->RightMove(); break;
    default: break; // a down swipe is recognised and means nothing
    }
}
