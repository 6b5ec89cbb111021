#pragma once
// Random numbers from the running world's seeded source, so that a run with
// the same seed repeats exactly.
#include <cstdint>

namespace lw {

class Rand {
public:
    // Uniform integer in [min, max); min when the range is empty.
    static int32_t range(int32_t min, int32_t max);
    // Uniform float in [min, max].
    static float range(float min, float max);
    // Uniform float in [0, 1].
    static float value();
};

} // namespace lw
