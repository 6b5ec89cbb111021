/*
 * Makes clips, giving each the next number of an atomic process-wide counter as its id.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cmath>

namespace lw {

namespace {
std::atomic<uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)), id_(g_nextClipId++) {}

ClipPtr AudioClip::fromFloats(std::string name, const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // Checked before the clamp, where fmin would pick 1 over NaN and turn it into full volume.
        if (std::isnan(s)) s = 0.0f;
        s = std::fmax(-1.0f, std::fmin(1.0f, s));
        // Adding half away from zero makes the truncating cast round: 0.5 becomes 16383.5, then
        // 16384.
        pcm[i] = int16_t(s * 32767.0f + (s >= 0.0f ? 0.5f : -0.5f));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

} // namespace lw
