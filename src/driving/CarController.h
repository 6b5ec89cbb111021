#pragma once
// The player car's steering and posture component. The mission manager
// switches its state and its boost effects.
#include "platform/core/Engine.h"

LW_ENUM(CarState, flying, normal, gotHit, boost, animating);

class CarController : public lw::Component {
public:
    static inline CarController* _carControl = nullptr; // the active car

    CarState _state = CarState::flying;
    lw::ObjectRef leftParticle;
    lw::ObjectRef rightParticle;

    void onEnable() override;
    void onDisable() override;

    static void declare(lw::TypeBuilder<CarController>& t) {
        t.field("_state", &CarController::_state);
        t.field("leftParticle", &CarController::leftParticle);
        t.field("rightParticle", &CarController::rightParticle);
    }
};
