#include "driving/EngineRevs.h"

#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>

LW_REGISTER_COMPONENT(EngineRevs);

void EngineRevs::declare(lw::TypeBuilder<EngineRevs>& t) {
    LW_FIELD(t, engine);
    LW_FIELD(t, cruiseSpeed);
    LW_FIELD(t, fullSpeed);
    LW_FIELD(t, airRevs);
    LW_FIELD(t, level);
    LW_FIELD(t, response);
    LW_FIELD(t, pitchRise);
}

float EngineRevs::target() const {
    // Only while the run is on: in the intro and after the end the engine just idles.
    const GameManager* gm = GameManager::_manager;
    if (!gm || gm->_status != gameStatus::started) return 0.0f;
    float t = 0.0f;
    const float over = gm->_carSpeed - cruiseSpeed;
    if (fullSpeed > 0.0f && over > 0.0f) t = over / fullSpeed;
    if (const CarController* car = CarController::_carControl)
        if (car->_state == CarState::flying) t = std::max(t, airRevs);
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

void EngineRevs::onFrame() {
    const float dt = world().clock().unscaledDeltaTime;
    const float k = response > 0.0f ? 1.0f - std::exp(-dt / response) : 1.0f;
    revs_ += (target() - revs_) * k;
    const float pitch = 1.0f + pitchRise * revs_;
    lw::AudioSource* cruise = engine.get();
    if (cruise) cruise->setPitch(pitch);
    lw::AudioSource* own = get<lw::AudioSource>();
    if (!own) return;
    const float engineLevel = cruise ? cruise->volume : 0.0f;
    // Equal power: the revs loop rises like a sine so the mix does not swell.
    own->setVolume(engineLevel * level * std::sin(revs_ * 1.5707963f));
    own->setPitch(pitch);
}
