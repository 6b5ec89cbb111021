#pragma once
// The player car's steering and posture. The car's forward motion belongs to
// the moving root it rides on; this component places the body inside that
// root: the three lanes of art/Lanes.h, jump heights, pitch on take-off, yaw
// on a lane swipe, barrel rolls when a lane swipe comes in the air, the boost
// effects, and the chase camera's distance. Swipes, ramps, boosts, the
// mission manager and the tutorial prompts drive it through its operations
// and its state.
#include "platform/core/Engine.h"

LW_ENUM(CarState, flying, normal, gotHit, boost, animating);

class CarController : public lw::Component {
public:
    static inline CarController* _carControl = nullptr; // the active car

    CarState _state = CarState::flying;
    float boostValue = 0.0f;   // boost fuel: 100 per pick-up, burnt at 20 per second
    lw::ObjectRef leftTarget;  // probe points beside the car for the lane-block test
    lw::ObjectRef rightTarget;
    lw::ObjectRef leftParticle; // boost effects
    lw::ObjectRef rightParticle;
    bool rotateLeft = false;  // a barrel roll is running
    bool rotateRight = false;
    bool leftSideFree = false; // true when something beside the car blocks that side (this frame)
    bool rightSideFree = false;
    bool upSwiped = false; // an up swipe in the last second: the next jump goes higher
    bool tutoLeftisPlaying = false; // a tutorial prompt for that swipe is showing
    bool tutoRightisPlaying = false;
    bool tutoJumpisPlaying = false;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    void LeftMove();
    void RightMove();
    void UpSwipe();
    void JumpCar();
    void BoostToTheCar();

    void After1();
    void After2();
    void After3();
    void After4();

    // Read-outs of the posture targets (tests and tools).
    const glm::vec3& targetPos() const { return _targetPos; }
    float rollAngle() const { return targetRotationZ; }
    bool airborne() const { return flying; }

    static void declare(lw::TypeBuilder<CarController>& t);

private:
    lw::Sequence After(float time);
    // One lane step toward `side` (-1 left, +1 right) with its yaw or roll.
    void laneSwipe(int side);
    void startRoll(int side);
    void closeTutorialPrompt();
    void setActiveIfNeeded(const lw::ObjectRef& ref, bool active);

    bool flying = false;       // airborne: the height target holds
    glm::vec3 _targetPos{0.0f}; // lane x, height y, z always 0
    float targetRotationX = 0.0f;
    float targetRotationY = 0.0f;
    float targetRotationZ = 0.0f;
    float refX = 0.0f;
    float refY = 0.0f;
    float rotationTime = 0.0f; // pitch smoothing time
    glm::vec3 tempAngle{0.0f}; // pitch, yaw, roll applied each frame
    bool moveCameraBack = false;
    int obstacleLayer_ = -1; // the "Obstacle" layer number, looked up once
};
