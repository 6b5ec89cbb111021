#pragma once
// The frame clock. The loop advances it once per frame; everything that waits
// (delayed calls, sequences, tweens, gestures) reads it instead of the system clock.
#include <cstdint>

namespace lw {

enum class TimeMode { Scaled, Unscaled };

struct Clock {
    static constexpr float maxFrameTime = 1.0f / 3.0f;

    float timeScale = 1.0f;
    float deltaTime = 0.0f;         // game frame time: clamped real time x time scale
    float unscaledDeltaTime = 0.0f; // clamped real frame time
    double time = 0.0;              // game time since start
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;        // frames begun so far; the current frame's number

    void advance(float realDt) {
        if (!(realDt > 0)) realDt = 0; // also catches NaN from a broken platform timer
        if (realDt > maxFrameTime) realDt = maxFrameTime;
        unscaledDeltaTime = realDt;
        deltaTime = realDt * timeScale;
        time += deltaTime;
        unscaledTime += realDt;
        ++frameCount;
    }
    double now(TimeMode mode) const { return mode == TimeMode::Scaled ? time : unscaledTime; }
};

} // namespace lw
