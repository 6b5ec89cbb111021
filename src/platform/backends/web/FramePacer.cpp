#include "platform/backends/web/FramePacer.h"

namespace lw {

std::optional<float> FramePacer::tick(double now) {
    if (!running_) {
        running_ = true;
        last_ = now;
        due_ = now + interval;
        return float(interval);
    }
    if (now < due_ - slack) return std::nullopt;
    const double dt = now - last_;
    last_ = now;
    due_ += interval;
    if (due_ < now) due_ = now + interval; // fell behind: no burst to catch up
    return float(dt);
}

} // namespace lw
