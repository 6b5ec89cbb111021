/*
 * Copies the mission speed each frame until stopCar is set, then brakes on its own from the last
 * copied speed.
 */
#include "driving/PoliceCar.h"

#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"

#include <algorithm>

LW_REGISTER_COMPONENT(PoliceCar);

void PoliceCar::declare(lw::TypeBuilder<PoliceCar>& t) {
    LW_FIELD(t, stopCar);
}

namespace {
constexpr float braking = 150.0f; // units per second, every second
}

void PoliceCar::onFirstFrame() {
    if (GameManager::_manager) GameManager::_manager->_policeCars.push_back(this);
}

void PoliceCar::onFrame() {
    const float dt = lw::Time::deltaTime();
    lw::Transform& t = transform();
    if (!stopCar) {
        // Without a mission manager the speed is 0 and the car stands still.
        const float m = GameManager::_manager ? GameManager::_manager->_carSpeed : 0.0f;
        t.translate(t.forward() * dt * m, lw::Space::Self);
        // Kept as the starting speed for braking: from 60, losing 150 a second, the car rests
        // after 0.4 s.
        speedofCar = m;
        return;
    }
    if (speedofCar > 0.0f) {
        lw::Log::info("police", "CAlling Stop");
        speedofCar -= braking * dt;
        // The last braking frame ends at rest instead of rolling back.
        t.translate(t.forward() * dt * std::max(speedofCar, 0.0f), lw::Space::Self);
    }
}
