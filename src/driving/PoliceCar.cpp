#include "driving/PoliceCar.h"

#include "driving/GameManager.h"

LW_REGISTER_COMPONENT(PoliceCar);

void PoliceCar::onFirstFrame() {
    if (GameManager::_manager) GameManager::_manager->_policeCars.push_back(this);
}
