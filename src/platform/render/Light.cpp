#include "platform/render/Light.h"

#include "platform/core/LiveList.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(DirectionalLight);

glm::vec3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

DirectionalLight* DirectionalLight::main(const World& world) {
    const auto& lights = LiveList<DirectionalLight>::of(world);
    return lights.empty() ? nullptr : lights.front();
}

void DirectionalLight::onEnable() { LiveList<DirectionalLight>::add(this); }

void DirectionalLight::onDisable() {
    LiveList<DirectionalLight>::remove(this);
}

} // namespace lw
