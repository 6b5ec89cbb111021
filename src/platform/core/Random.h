#pragma once
// The seeded random source. One per world, seeded by the runner (--seed), so
// runs repeat exactly. std::mt19937 is specified bit for bit; the distributions
// of the standard library are not, so the ranges are mapped by hand.
#include <cstdint>
#include <random>

namespace lw {

class Random {
public:
    explicit Random(uint32_t seed = 1) : engine_(seed) {}
    void seed(uint32_t s) { engine_.seed(s); }

    // Uniform integer in [min, max); min when the range is empty.
    int32_t range(int32_t min, int32_t max) {
        if (max <= min) return min;
        const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
        return int32_t(int64_t(min) + int64_t((uint64_t(engine_()) * span) >> 32));
    }
    // Uniform float in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }
    // Uniform float in [0, 1].
    float value() { return float(engine_()) / 4294967295.0f; }
    uint32_t next() { return engine_(); }

private:
    std::mt19937 engine_;
};

} // namespace lw
