#pragma once
// The path of one run of the player's car, as the ghost replays it: poses
// sampled at a fixed rate of game time from the run's first frame, quantized
// (1 cm, 0.1 degree) so the stored form is compact and exact.
//
// Bytes (docs/progress.md has the table):
//   version (1 byte) | sample rate in Hz (1 byte) | sample count (varint)
//   | six channels, one after the other: x, y, z, pitch, yaw, roll
//   | CRC-32 of all the bytes before it (4 bytes, little-endian)
// A channel is its values' second differences (angles' first differences taken
// the short way round), as zigzag varints, with runs of zeros folded into one
// token. A steady drive is mostly zero runs: a minute takes about 0.6 KB.
//
// Decoding checks everything and trusts no count: a cut, padded or altered
// track is refused whole, and every track it accepts encodes back to the very
// same bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GhostTrack {
public:
    struct Pose {
        float x = 0, y = 0, z = 0;         // world units (metres)
        float pitch = 0, yaw = 0, roll = 0; // degrees, Euler angles of the body
    };

    static constexpr uint8_t formatVersion = 1;
    static constexpr int defaultRate = 10;         // samples per second of game time
    static constexpr int maxRate = 60;
    static constexpr size_t maxSamples = 18000;    // half an hour at 10 Hz
    static constexpr int64_t positionLimit = 100'000'000; // in cm: 1000 km either way of the origin

    GhostTrack() : GhostTrack(defaultRate) {}
    explicit GhostTrack(int rate);

    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    bool empty() const { return samples_.empty(); }
    // Seconds from the first sample to the last.
    double duration() const;

    // Appends a pose (quantized now). False, and nothing kept, once the track is full.
    bool add(const Pose& pose);
    void clear() { samples_.clear(); }
    // Sample i as it is stored (after quantizing).
    Pose at(size_t i) const;
    // The pose t seconds after the first sample, between samples linearly
    // (angles the short way); nothing before 0 or after the last sample.
    std::optional<Pose> poseAt(double t) const;

    // Every factor-th sample at rate / factor (factor must divide the rate;
    // otherwise the track as it is). Links carry a long run this way.
    GhostTrack downsampled(int factor) const;

    std::vector<uint8_t> encode() const;
    static std::optional<GhostTrack> decode(std::span<const uint8_t> bytes, std::string* why = nullptr);
    // The stored and linked form: the bytes in base64url.
    std::string toText() const;
    static std::optional<GhostTrack> fromText(std::string_view text, std::string* why = nullptr);

    friend bool operator==(const GhostTrack&, const GhostTrack&) = default;

private:
    using Quantized = std::array<int32_t, 6>; // x, y, z in cm; pitch, yaw, roll in 0.1 degree, 0..3599
    int rate_;
    std::vector<Quantized> samples_;
};
