#pragma once
// A sound as the game plays it: mono 16-bit samples at one fixed rate. Clips are
// synthesized at start-up from recipes, so the rate is kept low (22.05 kHz) to
// save memory on phones; the game's sounds carry little above 10 kHz anyway.
// A clip never changes after it is made; it is shared by pointer, and backends
// key their copies of its data by id().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int sampleRate = 22050;

    AudioClip(std::string name, std::vector<int16_t> samples);
    // Converts [-1, 1] floats; values outside are clamped.
    static ClipPtr fromFloats(std::string name, const std::vector<float>& samples);

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t sampleCount() const { return samples_.size(); }
    // Seconds.
    float length() const { return float(double(samples_.size()) / sampleRate); }
    // Unique for the process, never reused.
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<int16_t> samples_;
    uint64_t id_;
};

} // namespace lw
