#include "platform/render/LightFlasher.h"

#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(LightFlasher);

bool LightFlasher::litAt(double t) const {
    if (!(period > 0.0f)) return true; // no rhythm: steadily on
    double share = std::fmod(t / double(period) + double(phase), 1.0);
    if (share < 0.0) share += 1.0;
    return share < double(duty);
}

void LightFlasher::onEnable() { apply(); }
void LightFlasher::onFrame() { apply(); }

void LightFlasher::apply() {
    if (MeshRenderer* r = get<MeshRenderer>()) {
        const bool lit = litAt(world().clock().time);
        if (r->enabled() != lit) r->setEnabled(lit);
    }
}

} // namespace lw
