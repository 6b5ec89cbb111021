/*
 * Drives the car picture and the skid mark from one progress value. onFirstFrame records the
 * screen width and schedules After1, which captures both rectangles; until then onFrame advances
 * the progress but leaves the pictures alone.
 */
#include "progress/LoadingMovement.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/input/Input.h"
#include "progress/LoadingText.h"

#include <algorithm>

LW_REGISTER_COMPONENT(LoadingMovement);

void LoadingMovement::declare(lw::TypeBuilder<LoadingMovement>& t) {
    LW_FIELD(t, _loadingText);
    LW_FIELD(t, car);
    LW_FIELD(t, roadSkidMark);
    t.message("After1", &LoadingMovement::After1);
    t.message("SetText", &LoadingMovement::SetText);
}
LW_STATIC_FIELD(LoadingMovement, screenWidtForCar);

void LoadingMovement::onFirstFrame() {
    world().setTimeScale(1.0f);
    screenWidtForCar = float(lw::Input::screenWidth());
    // The pictures are read a moment later, once the screen has laid them out.
    invoke("After1", 0.1f);
}

void LoadingMovement::After1() {
    _new1 = car->pixelInset;
    roadVal = roadSkidMark->pixelInset.width;
    _new = roadSkidMark->pixelInset;
    roadSkidMark->pixelInset = _new;
    moveCar = true;
    roadSkidMark->setEnabled(true);
}

void LoadingMovement::onFrame() {
    // The ramp counts from the first frame, so the car arrives 2 s after it.
    if (tempVal < 1.0f) tempVal = std::min(1.0f, tempVal + 0.5f * lw::Time::deltaTime());
    if (!moveCar) return;
    // On a screen 1200 pixels wide w is 800, so half progress puts the car at 400, and it waits at
    // 50 until progress passes 1/16. The inner max matters below 75 pixels, where w drops under 50
    // and std::clamp would get crossed bounds.
    const float w = screenWidtForCar - screenWidtForCar / 3.0f;
    _new1.x = std::clamp(tempVal * w, 50.0f, std::max(50.0f, w));
    car->pixelInset = _new1;
    _new.width = roadVal * tempVal;
    roadSkidMark->pixelInset = _new;
}

void LoadingMovement::SetText(const std::string& text) { startSequence(typeLoadingText(_loadingText, text)); }
