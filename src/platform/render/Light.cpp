#include "platform/render/Light.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(DirectionalLight);

namespace {
// Lights that are live (enabled on an active object), in enable order.
std::vector<DirectionalLight*>& live() {
    static std::vector<DirectionalLight*> l;
    return l;
}
} // namespace

glm::vec3 DirectionalLight::direction() const { return glm::normalize(transform().forward()); }

DirectionalLight* DirectionalLight::main(const World& world) {
    for (DirectionalLight* l : live())
        if (&l->world() == &world) return l;
    return nullptr;
}

void DirectionalLight::onEnable() { live().push_back(this); }

void DirectionalLight::onDisable() {
    auto& l = live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

} // namespace lw
