#include "driving/CarController.h"

#include "art/Lanes.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"

#include "driving/GameManager.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

LW_REGISTER_COMPONENT(CarController);
LW_STATIC_FIELD(CarController, _carControl);

namespace {
constexpr float laneLerpRate = 5.0f;    // per second, toward the lane and height targets
constexpr float yawSmoothTime = 0.05f;
constexpr float swipeYaw = 18.0f;       // degrees, for 0.2 s after a lane swipe
constexpr float yawHold = 0.2f;
constexpr float takeOffPitch = -20.0f;
constexpr float jumpHeight = 10.0f;
constexpr float highJumpHeight = 15.0f; // after an up swipe
constexpr float rollRate = 360.0f;      // degrees per second: one full roll a second
constexpr float fuelBurn = 20.0f;       // per second: 100 fuel last 5 s
constexpr float boostSpeed = 100.0f;
} // namespace

void CarController::declare(lw::TypeBuilder<CarController>& t) {
    LW_FIELD(t, _state);
    LW_FIELD(t, boostValue);
    LW_FIELD(t, leftTarget);
    LW_FIELD(t, rightTarget);
    LW_FIELD(t, leftParticle);
    LW_FIELD(t, rightParticle);
    LW_FIELD(t, rotateLeft);
    LW_FIELD(t, rotateRight);
    LW_FIELD(t, leftSideFree);
    LW_FIELD(t, rightSideFree);
    LW_FIELD(t, upSwiped);
    LW_FIELD(t, tutoLeftisPlaying);
    LW_FIELD(t, tutoRightisPlaying);
    LW_FIELD(t, tutoJumpisPlaying);
    t.message("LeftMove", &CarController::LeftMove);
    t.message("RightMove", &CarController::RightMove);
    t.message("UpSwipe", &CarController::UpSwipe);
    t.message("JumpCar", &CarController::JumpCar);
    t.message("BoostToTheCar", &CarController::BoostToTheCar);
    t.message("After1", &CarController::After1);
    t.message("After2", &CarController::After2);
    t.message("After3", &CarController::After3);
    t.message("After4", &CarController::After4);
}

// ---- lifecycle ---------------------------------------------------------------

void CarController::onEnable() {
    if (!_carControl) _carControl = this;
}

void CarController::onDisable() {
    // Whichever car it holds: a reference never outlives its scene.
    _carControl = nullptr;
}

void CarController::onFirstFrame() {
    tempAngle = transform().localEulerAngles();
    obstacleLayer_ = lw::Layers::nameToLayer("Obstacle");
}

void CarController::onFrame() {
    const float dt = lw::Time::deltaTime();
    GameManager* gm = GameManager::_manager;
    // The chase camera: it sits with the cameras, a layer above, and is told by named messages.
    lw::Object* cam = gm ? gm->_cameraFollow.get() : nullptr;
    const glm::vec3 here = transform().position();

    // 1) Lane-block test. The number of the "Obstacle" layer is the selection
    // mask here: content/layers.json puts that layer where its bits select the
    // layers that obstacles and traffic are on.
    const uint32_t blockMask = uint32_t(obstacleLayer_);
    auto blocked = [&](const lw::ObjectRef& probe) {
        lw::Object* p = probe.get();
        return p && lw::Physics::linecast(here, p->transform().position(), blockMask, nullptr, &object());
    };
    leftSideFree = blocked(leftTarget);
    rightSideFree = blocked(rightTarget);

    // 2) The chase camera backs off for a moment after each landing.
    if (cam) cam->sendMessage(moveCameraBack ? "BackOff" : "CloseIn");

    // 3) Barrel rolls.
    if (rotateLeft) {
        if (targetRotationZ >= 360.0f) {
            targetRotationZ = 0.0f;
            rotateLeft = false;
        } else {
            targetRotationZ += rollRate * dt;
        }
    }
    if (rotateRight) {
        if (targetRotationZ <= -360.0f) {
            targetRotationZ = 0.0f;
            rotateRight = false;
        } else {
            targetRotationZ -= rollRate * dt;
        }
    }

    // 4) Placement, only over something and while time runs.
    if (world().timeScale() != 0.0f &&
        lw::Physics::raycast(here, glm::vec3(0, -1, 0), lw::PhysicsWorld::infinity, lw::PhysicsWorld::allLayers,
                             nullptr, &object())) {
        if (!flying) {
            _targetPos.y = 0.0f;
            targetRotationX = 0.0f;
        }
        _targetPos.z = 0.0f;
        lw::Transform& t = transform();
        t.setLocalPosition(lw::lerp(t.localPosition(), _targetPos, laneLerpRate * dt));
        tempAngle.x = lw::smoothDampAngle(tempAngle.x, targetRotationX, refX, rotationTime, dt);
        tempAngle.y = lw::smoothDampAngle(tempAngle.y, targetRotationY, refY, yawSmoothTime, dt);
        tempAngle.z = targetRotationZ;
        t.setLocalEulerAngles(tempAngle);
    }

    // 5) Boost fuel; when it has run out the effects go off.
    if (boostValue > 0.0f) {
        boostValue -= fuelBurn * dt;
        return;
    }
    setActiveIfNeeded(leftParticle, false);
    setActiveIfNeeded(rightParticle, false);
    if (gm) setActiveIfNeeded(gm->_tailRenderParent, false);
    if (cam) cam->sendMessage("ClearGoFar");
    boostValue = 0.0f;
    if (_state == CarState::boost) _state = CarState::normal;
}

// ---- swipes ------------------------------------------------------------------------

void CarController::LeftMove() {
    if (_state == CarState::animating || leftSideFree || tutoRightisPlaying || tutoJumpisPlaying) return;
    laneSwipe(-1);
    if (tutoLeftisPlaying) closeTutorialPrompt();
}

void CarController::RightMove() {
    if (_state == CarState::animating || rightSideFree || tutoLeftisPlaying || tutoJumpisPlaying) return;
    laneSwipe(+1);
    if (tutoRightisPlaying) closeTutorialPrompt();
}

void CarController::laneSwipe(int side) {
    const float outer = float(side) * Lanes::width;
    // One lane per swipe; an off-lane value (data or a knock) snaps to the middle.
    if (_targetPos.x == 0.0f)
        _targetPos.x = outer;
    else if (_targetPos.x != outer)
        _targetPos.x = 0.0f;
    switch (_state) {
    case CarState::flying:
        startRoll(side);
        UpSwipe();
        break;
    case CarState::normal:
    case CarState::boost:
        targetRotationY = float(side) * swipeYaw;
        break;
    default:
        break;
    }
    invoke("After2", yawHold);
}

void CarController::startRoll(int side) {
    // A roll the other way replaces the running one. Its angle is carried over
    // as the same attitude counted in the new direction, so the car turns back
    // without a jump and lands upright; two opposite rolls at once would cancel
    // each frame and leave the car frozen on its side.
    if (side < 0) {
        if (rotateRight) {
            rotateRight = false;
            if (targetRotationZ < 0.0f) targetRotationZ += 360.0f;
        }
        rotateLeft = true;
    } else {
        if (rotateLeft) {
            rotateLeft = false;
            if (targetRotationZ > 0.0f) targetRotationZ -= 360.0f;
        }
        rotateRight = true;
    }
}

void CarController::UpSwipe() {
    upSwiped = true;
    invoke("After3", 1.0f);
    if (tutoJumpisPlaying) closeTutorialPrompt();
}

void CarController::After2() { targetRotationY = 0.0f; }

void CarController::After3() { upSwiped = false; }

// ---- jumps ------------------------------------------------------------------------------

void CarController::JumpCar() {
    targetRotationX = takeOffPitch;
    flying = true;
    _state = CarState::flying;
    rotationTime = 0.01f;
    _targetPos.y = upSwiped ? highJumpHeight : jumpHeight;
    startSequence(After(1.0f));
    invoke("After1", 0.5f);
}

void CarController::After1() {
    targetRotationX = 0.0f;
    rotationTime = 0.5f;
    _state = CarState::normal;
}

lw::Sequence CarController::After(float time) {
    co_await lw::seconds(time);
    // An up swipe during the flight keeps the car up half as long again.
    if (upSwiped) co_await lw::seconds(time * 0.5f);
    flying = false;
    moveCameraBack = true;
    invoke("After4", 0.5f);
}

void CarController::After4() { moveCameraBack = false; }

// ---- boost ---------------------------------------------------------------------------------

void CarController::BoostToTheCar() {
    if (_state == CarState::boost || boostValue <= 0.0f) return;
    GameManager* gm = GameManager::_manager;
    if (gm) gm->_carSpeed += boostSpeed;
    setActiveIfNeeded(leftParticle, true);
    setActiveIfNeeded(rightParticle, true);
    if (gm) setActiveIfNeeded(gm->_tailRenderParent, true);
    _state = CarState::boost;
    if (lw::Object* cam = gm ? gm->_cameraFollow.get() : nullptr) cam->sendMessage("SetGoFar");
}

// ---- helpers ---------------------------------------------------------------------------------

void CarController::closeTutorialPrompt() {
    // The tutorial manager sits on the mission manager's object and closes the
    // prompt (hand, time scale, prompt flags) by this named operation.
    if (GameManager* gm = GameManager::_manager) gm->object().sendMessage("SetTutoOff");
}

void CarController::setActiveIfNeeded(const lw::ObjectRef& ref, bool active) {
    if (lw::Object* o = ref.get())
        if (o->activeSelf() != active) o->setActive(active);
}
