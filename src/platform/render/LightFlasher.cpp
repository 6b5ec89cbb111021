#include "platform/render/LightFlasher.h"

#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <limits>

namespace lw {

LW_REGISTER_COMPONENT(LightFlasher);

double LightFlasher::shareAt(double t) const {
    double share = std::fmod(t / double(period) + double(phase), 1.0);
    return share < 0.0 ? share + 1.0 : share;
}

bool LightFlasher::litAt(double t) const {
    if (!(period > 0.0f)) return true; // no rhythm: steadily on
    return shareAt(t) < double(duty);
}

void LightFlasher::onEnable() { apply(); }

void LightFlasher::onFrame() {
    if (world().clock().time < nextSwitch_ && period == period_ && duty == duty_ && phase == phase_) return;
    apply();
}

void LightFlasher::apply() {
    const double t = world().clock().time;
    period_ = period;
    duty_ = duty;
    phase_ = phase;
    bool lit = true;
    if (period > 0.0f) {
        const double share = shareAt(t);
        lit = share < double(duty);
        // Rounding can leave the light a hair short of its switch: the next
        // frame then looks again, which costs one frame's check and no more.
        nextSwitch_ = t + ((lit ? double(duty) : 1.0) - share) * double(period);
    } else {
        nextSwitch_ = std::numeric_limits<double>::infinity(); // steadily on until the rhythm changes
    }
    if (!renderer_) renderer_ = get<MeshRenderer>();
    if (renderer_ && renderer_->enabled() != lit) renderer_->setEnabled(lit);
}

} // namespace lw
