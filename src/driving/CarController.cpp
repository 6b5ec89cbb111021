#include "driving/CarController.h"

LW_REGISTER_COMPONENT(CarController);
LW_STATIC_FIELD(CarController, _carControl);

void CarController::onEnable() {
    if (!_carControl) _carControl = this;
}

void CarController::onDisable() {
    // Whichever car it holds: a reference never outlives its scene.
    _carControl = nullptr;
}
