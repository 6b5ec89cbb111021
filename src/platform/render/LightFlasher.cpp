#include "platform/render/LightFlasher.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/WorldService.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw {

LW_REGISTER_COMPONENT(LightFlasher);

void LightFlasher::declare(TypeBuilder<LightFlasher>& t) {
    LW_FIELD(t, period).range(0, 3600);
    LW_FIELD(t, duty).range(0, 1);
    LW_FIELD(t, phase).range(-3600, 3600);
}

// Every enabled flasher of a world with its next switch time, in two arrays
// side by side so the per-frame scan reads one contiguous run of times.
class LightFlasherSchedule : public WorldService {
public:
    explicit LightFlasherSchedule(World&) {}

    void add(LightFlasher* f, double next) {
        f->scheduled_ = true;
        f->slot_ = flashers_.size();
        flashers_.push_back(f);
        next_.push_back(next);
        earliest_ = std::min(earliest_, next);
    }
    void remove(LightFlasher* f) {
        f->scheduled_ = false;
        const size_t i = f->slot_;
        flashers_[i] = flashers_.back();
        next_[i] = next_.back();
        flashers_[i]->slot_ = i;
        // The flasher moved into the slot may already be behind a scan under way.
        earliest_ = std::min(earliest_, next_[i]);
        flashers_.pop_back();
        next_.pop_back();
    }

    void animate(World& world) override {
        const double t = world.clock().time;
        // Lights of the same rhythm switch together whenever they were made,
        // so in most frames none is due: then not even the times are read.
        if (!(t >= earliest_)) return;
        // Flashers added or moved while the scan runs lower earliest_ themselves.
        earliest_ = std::numeric_limits<double>::infinity();
        double earliest = earliest_;
        for (size_t i = 0; i < next_.size(); ++i) {
            if (t >= next_[i]) next_[i] = flashers_[i]->apply(t);
            earliest = std::min(earliest, next_[i]);
        }
        earliest_ = std::min(earliest_, earliest);
    }

private:
    std::vector<LightFlasher*> flashers_;
    std::vector<double> next_;
    // No flasher is due before this game time (a lower bound: a removed
    // flasher's time may linger until the next scan).
    double earliest_ = std::numeric_limits<double>::infinity();
};

LW_REGISTER_SERVICE(LightFlasherSchedule);

double LightFlasher::shareAt(double t) const {
    // x - trunc(x) is exactly fmod(x, 1.0) for every finite x (the integer part
    // comes off without rounding, and the sign stays x's), and infinities and
    // NaN give NaN either way. In WebAssembly trunc is one instruction where
    // fmod is a library loop, and this runs at every switch of every light.
    const double x = t / double(period) + double(phase);
    const double share = x - std::trunc(x);
    return share < 0.0 ? share + 1.0 : share;
}

bool LightFlasher::litAt(double t) const {
    if (!(period > 0.0f)) return true; // no rhythm: steadily on
    return shareAt(t) < double(duty);
}

void LightFlasher::onEnable() {
    // Due at once: the schedule's next step (before this frame is drawn) reads
    // the rhythm, so fields set just after the flasher was added still count.
    if (!schedule_) schedule_ = world().findService<LightFlasherSchedule>();
    if (schedule_) schedule_->add(this, -std::numeric_limits<double>::infinity());
}

void LightFlasher::onDisable() {
    if (scheduled_) schedule_->remove(this);
}

double LightFlasher::apply(double t) {
    bool lit = true;
    // No rhythm: steadily on, and nothing more to do until it is enabled again.
    double next = std::numeric_limits<double>::infinity();
    if (period > 0.0f) {
        const double share = shareAt(t);
        lit = share < double(duty);
        // Rounding can leave the light a hair short of its switch: the next
        // frame then looks again, which costs one check and no more.
        next = t + ((lit ? double(duty) : 1.0) - share) * double(period);
    }
    if (!renderer_) renderer_ = get<MeshRenderer>();
    if (renderer_ && renderer_->enabled() != lit) renderer_->setEnabled(lit);
    return next;
}

} // namespace lw
