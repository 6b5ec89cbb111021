/*
 * Works on the mission manager's shared _carSpeed: each frame corrects it toward cruise, moves the
 * root by the corrected value, then eases rotation and x toward the parent's axes.
 */
#include "driving/MoveObject.h"

#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(MoveObject);

void MoveObject::declare(lw::TypeBuilder<MoveObject>& t) {
    LW_FIELD(t, speed).range(-1000, 1000);
}

void MoveObject::onFirstFrame() {
    _localScaleatStart = transform().localScale();
    valToIncrease = 1.0f;
    if (GameManager* gm = GameManager::_manager) speed = gm->_carSpeed;
}

void MoveObject::onFrame() {
    GameManager* gm = GameManager::_manager;
    if (!gm) return;
    const float dt = lw::Time::deltaTime();
    float& carSpeed = gm->_carSpeed;
    const float m = carSpeed;
    // A mission speed of exactly 0 (a crash, the end of the mission) freezes the root.
    if (m == 0.0f) return;

    if (m > speed) {
        carSpeed = m - 5.0f * dt;
    } else if (m < speed - 1.0f) {
        carSpeed = m + dt * valToIncrease;
        valToIncrease += 10.0f * dt;
    } else {
        // Less than 1 below cruise the speed snaps: with cruise 60, 59.4 becomes 60. The catch-up
        // rate also restarts at 1, so the next recovery begins gently again.
        valToIncrease = 1.0f;
        carSpeed = speed;
    }

    lw::Transform& t = transform();
    t.translate(glm::vec3(0.0f, 0.0f, carSpeed * dt), lw::Space::Self);
    t.setLocalRotation(lw::slerp(t.localRotation(), glm::quat(1, 0, 0, 0), 10.0f * dt));
    const glm::vec3 p = t.localPosition();
    // Only x is pulled to 0; y and z pass through unchanged.
    t.setLocalPosition(lw::lerp(p, glm::vec3(0.0f, p.y, p.z), dt * speed));
    t.setLocalScale(_localScaleatStart);
}
