/*
 * Keeps each touch's landing point by id between calls, then measures from it when the touch ends
 * to log a tap or a swipe.
 */
#include "platform/backends/web/TapEcho.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace lw {
namespace {
std::string point(glm::vec2 p) { return std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); }
} // namespace

void TapEcho::observe(const InputState& input) {
    // On a 1170 x 2532 screen this is 0.03 * 1170, about 35 pixels.
    const float slop = tapSlop * float(std::min(input.screenWidth, input.screenHeight));
    for (const Touch& t : input.touches) {
        switch (t.phase) {
        case TouchPhase::Began: landed_[t.id] = t.position; break;
        case TouchPhase::Ended: {
            const auto it = landed_.find(t.id);
            // Without a recorded landing there is no distance to measure.
            if (it == landed_.end()) break;
            // Only the two end points count, so a finger that wanders off and returns still logs a
            // tap.
            if (glm::distance(it->second, t.position) < slop)
                Log::info("input", "tap at " + point(it->second));
            else
                Log::info("input", "swipe from " + point(it->second) + " to " + point(t.position));
            landed_.erase(it);
            break;
        }
        case TouchPhase::Canceled: landed_.erase(t.id); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: break;
        }
    }
}

} // namespace lw
