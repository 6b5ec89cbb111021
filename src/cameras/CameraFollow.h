#pragma once
// The chase camera of the driving scene, on its main camera.
//
// While the car is still behind the camera (the camera's world z above the
// car's) the camera creeps along the car's heading at 8 a second and watches
// it come, so the faster car drives up and past it; from then on it sits
// `distance` behind and `yOffset` above the car, swings round with the car's
// heading through a critically damped smoothing, and looks at a point offset
// from the car. The height sinks to 8 while `goFar` is set (a boost: the car
// controller sets and clears it) and rises to 15 otherwise.
//
// The mission manager keeps a reference to its object for the car controller,
// which sits a layer below the cameras and tells it by named messages: each
// frame "CloseIn" (or "BackOff" for a moment after a landing) moves `distance`
// toward `chaseDistance`; "SetGoFar" and "ClearGoFar" set and clear `goFar`
// while a boost runs.
#include "platform/core/Engine.h"

LW_ENUM(CameraFollowEffects, Effect1, Effect2);

class CameraFollow : public lw::Component {
public:
    static constexpr float approachSpeed = 8.0f;    // units a second while the car is still behind
    static constexpr float approachRange = 200.0f;  // farther ahead than this the camera holds still
    static constexpr float lowHeight = 8.0f;        // height while `goFar`
    static constexpr float highHeight = 15.0f;      // height otherwise
    static constexpr float riseRate = 0.5f;         // the height moves by half of itself a second
    static constexpr float leaveLowAfter = 2.0f;    // seconds from the first follow frame to `After`
    static constexpr float chaseDistance = 25.0f;   // where the car controller's nudges keep `distance`
    static constexpr float closeInRate = 10.0f;     // units a second back to it
    static constexpr float backOffRate = 50.0f;     // units a second away from it after a landing

    CameraFollowEffects _cameraEffect = CameraFollowEffects::Effect1; // Effect2: only look at the target
    lw::ObjectRef target;  // the followed object: the player car
    float smooth = 0.03f;  // smooth time of the heading, seconds
    float distance = 5.0f; // behind the car; the car controller's nudges keep it at about 25
    float yOffset = 0.0f;  // height above the car
    float lookatX = 0.0f, lookatY = 0.0f, lookatZ = 0.0f; // offset of the point looked at
    bool goFar = false;    // the low view while a boost runs
    bool firstTime = false; // the first follow frame is still to come

    void onFirstFrame() override;
    void onLateFrame() override;

    // The height step of one follow frame.
    void SetYoffsetValue();
    // Ends the low view of the first follow seconds.
    void After();
    // One frame's nudge of `distance`, sent by the car controller from its
    // per-frame step (the frame time is this frame's).
    void CloseIn();
    void BackOff();
    void SetGoFar();
    void ClearGoFar();

    static void declare(lw::TypeBuilder<CameraFollow>& t);

private:
    float yVelocity = 0.0f; // state of the heading smoothing
};
