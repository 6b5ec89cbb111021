/*
 * Registers the light's editable fields and tracks enabled lights per world, so that main() can
 * hand the renderer the one at the front of the list, or null when the list is empty.
 */
#include "platform/render/Light.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(DirectionalLight);

void DirectionalLight::declare(TypeBuilder<DirectionalLight>& t) {
    LW_FIELD(t, color);
    LW_FIELD(t, intensity);
    LW_FIELD(t, ambientColor);
    LW_FIELD(t, fog);
    LW_FIELD(t, fogColor);
    LW_FIELD(t, fogStart);
    LW_FIELD(t, fogEnd);
}

glm::vec3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

DirectionalLight* DirectionalLight::main(const World& world) {
    const auto& lights = LiveList<DirectionalLight>::of(world);
    return lights.empty() ? nullptr : lights.front();
}

void DirectionalLight::onEnable() { LiveList<DirectionalLight>::add(this); }

// Must undo onEnable, or main() could return a disabled light.
void DirectionalLight::onDisable() {
    LiveList<DirectionalLight>::remove(this);
}

} // namespace lw
