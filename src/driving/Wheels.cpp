#include "driving/Wheels.h"

LW_REGISTER_COMPONENT(Wheels);

void Wheels::onFrame() { transform().rotate(glm::vec3(1, 0, 0), speed, lw::Space::Self); }
