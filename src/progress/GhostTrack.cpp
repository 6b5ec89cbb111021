/*
 * Records a run as evenly timed poses, plays it back with interpolation, and converts it to and
 * from a compact checked byte form. add rounds floats to hundredths of a unit and tenths of a
 * degree, and those integers are what the codec stores, so encoding loses nothing further. encode
 * writes one channel after another as changes in step, which are mostly small or zero for smooth
 * motion; decode rebuilds the same sums and refuses what encode would not write. Sample times are
 * not stored: they follow from the index and rate_.
 */
#include "progress/GhostTrack.h"

#include "progress/ByteCoding.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int channels = 6;
constexpr int firstAngle = 3;
constexpr int32_t turn = 3600; // a full turn in tenths of a degree
constexpr int32_t halfTurn = turn / 2;

// The channel order is that of add: x, y and z are 0 to 2, pitch, yaw and roll 3 to 5.
bool isAngle(int c) { return c >= firstAngle; }

int32_t quantizePosition(float v) {
    if (!std::isfinite(v)) return 0;
    const double q = std::round(double(v) * 100.0);
    // Clamping happens in double, before the cast, because converting an out-of-range value to an
    // integer is undefined.
    return int32_t(std::clamp(q, double(-GhostTrack::positionLimit), double(GhostTrack::positionLimit)));
}

int32_t quantizeAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    double q = std::fmod(std::round(double(degrees) * 10.0), double(turn));
    // fmod keeps the sign, so -90 degrees gives -900 and is moved up to 2700; stored angles lie in
    // 0 to 3599.
    if (q < 0) q += turn;
    return int32_t(q) % turn;
}

// A difference of two angles into [-half turn, half turn).
int64_t wrapDelta(int64_t d) {
    // From 3590 to 10 the raw difference is -3580, which becomes 20, the short way round. Exactly
    // half a turn becomes -1800, so a step has one form only.
    d %= turn;
    if (d < -halfTurn) d += turn;
    if (d >= halfTurn) d -= turn;
    return d;
}

std::nullopt_t fail(std::string* why, const char* text) {
    if (why) *why = text;
    return std::nullopt;
}

} // namespace

// A rate of at least 1 keeps the division in duration from being by zero.
GhostTrack::GhostTrack(int rate) : rate_(std::clamp(rate, 1, maxRate)) {}

// The time lies between samples: 21 of them at 10 per second last 2 seconds.
double GhostTrack::duration() const { return samples_.empty() ? 0.0 : double(samples_.size() - 1) / rate_; }

bool GhostTrack::add(const Pose& p) {
    if (samples_.size() >= maxSamples) return false;
    samples_.push_back({quantizePosition(p.x), quantizePosition(p.y), quantizePosition(p.z), quantizeAngle(p.pitch),
                        quantizeAngle(p.yaw), quantizeAngle(p.roll)});
    return true;
}

GhostTrack::Pose GhostTrack::at(size_t i) const {
    const Quantized& q = samples_.at(i);
    // Stored angles come back as signed degrees: 3599 gives -0.1, while 1800 stays 180.
    auto angle = [](int32_t a) { return float(a > halfTurn ? a - turn : a) / 10.0f; };
    return Pose{float(q[0]) / 100.0f, float(q[1]) / 100.0f, float(q[2]) / 100.0f,
                angle(q[3]),          angle(q[4]),          angle(q[5])};
}

std::optional<GhostTrack::Pose> GhostTrack::poseAt(double t) const {
    // Written as a negation so that NaN is refused along with negative times.
    if (samples_.empty() || !(t >= 0.0)) return std::nullopt;
    const double f = t * rate_;
    const double last = double(samples_.size() - 1);
    if (f > last) return std::nullopt;
    const size_t i = size_t(f);
    // Exactly on the last sample there is no next one to blend with.
    if (i + 1 >= samples_.size()) return at(i);
    const float k = float(f - double(i));
    const Pose a = at(i), b = at(i + 1);
    auto mix = [k](float u, float v) { return u + (v - u) * k; };
    auto mixAngle = [k](float u, float v) {
        // Turns the short way: from 179 to -179 the difference of -358 becomes 2, so halfway is
        // 180 rather than 0. The result may go a little beyond 180, which is the same direction.
        float d = std::fmod(v - u, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return u + d * k;
    };
    return Pose{mix(a.x, b.x),           mix(a.y, b.y),         mix(a.z, b.z),
                mixAngle(a.pitch, b.pitch), mixAngle(a.yaw, b.yaw), mixAngle(a.roll, b.roll)};
}

GhostTrack GhostTrack::downsampled(int factor) const {
    // Only a factor that divides the rate keeps the rate whole and the timing right; otherwise the
    // track is returned unchanged.
    if (factor <= 1 || rate_ % factor != 0) return *this;
    GhostTrack out(rate_ / factor);
    // Keeps samples 0, factor, 2 * factor and so on, so up to factor - 1 samples at the end can be
    // lost.
    for (size_t i = 0; i < samples_.size(); i += size_t(factor)) out.samples_.push_back(samples_[i]);
    return out;
}

std::vector<uint8_t> GhostTrack::encode() const {
    std::vector<uint8_t> out;
    out.push_back(formatVersion);
    out.push_back(uint8_t(rate_));
    ByteCoding::putVarint(out, samples_.size());
    for (int c = 0; c < channels; ++c) {
        int64_t prev = 0, prevDelta = 0;
        uint64_t zeros = 0;
        auto flushZeros = [&] {
            // The low bit tells the tokens apart: 1 marks a run of zero residuals, 0 a single
            // residual. Storing zeros - 1 gives an empty run no spelling.
            if (zeros) ByteCoding::putVarint(out, ((zeros - 1) << 1) | 1);
            zeros = 0;
        };
        for (const Quantized& q : samples_) {
            int64_t delta = int64_t(q[size_t(c)]) - prev;
            if (isAngle(c)) delta = wrapDelta(delta);
            // Steady motion leaves nothing here. Positions 100, 110, 120, 130 have steps 100, 10,
            // 10, 10 and residuals 100, -90, 0, 0, written as tokens 400, 358 and 3, the last
            // being a run of two.
            const int64_t residual = delta - prevDelta;
            prev = q[size_t(c)];
            prevDelta = delta;
            if (residual == 0) {
                ++zeros;
                continue;
            }
            flushZeros();
            ByteCoding::putVarint(out, ByteCoding::zigzag(residual) << 1);
        }
        // A run must end with its channel, since decode counts samples afresh for the next one.
        flushZeros();
    }
    ByteCoding::putU32(out, ByteCoding::crc32(out));
    return out;
}

std::optional<GhostTrack> GhostTrack::decode(std::span<const uint8_t> bytes, std::string* why) {
    // Version, rate, a one-byte count and the checksum are the minimum; the unchecked dereferences
    // below rely on it.
    if (bytes.size() < 2 + 1 + 4) return fail(why, "too short");
    const std::span<const uint8_t> body = bytes.first(bytes.size() - 4);
    ByteCoding::Reader tail(bytes.last(4));
    if (ByteCoding::crc32(body) != *tail.u32()) return fail(why, "checksum mismatch");

    ByteCoding::Reader in(body);
    if (*in.byte() != formatVersion) return fail(why, "unknown version");
    const uint8_t rate = *in.byte();
    if (rate < 1 || rate > maxRate) return fail(why, "bad sample rate");
    const std::optional<uint64_t> count = in.varint();
    // The count is bounded before it sizes the allocation, so a few bytes cannot ask for a huge
    // track.
    if (!count || *count > maxSamples) return fail(why, "bad sample count");

    GhostTrack track(rate);
    track.samples_.assign(size_t(*count), Quantized{});
    const size_t n = size_t(*count);
    // Residuals beyond this cannot come from positions within the limit.
    constexpr int64_t residualLimit = 4 * positionLimit;
    for (int c = 0; c < channels; ++c) {
        int64_t prev = 0, prevDelta = 0;
        bool lastWasRun = false;
        for (size_t i = 0; i < n;) {
            const std::optional<uint64_t> token = in.varint();
            if (!token) return fail(why, "cut short");
            uint64_t run = 1;
            int64_t residual = 0;
            if (*token & 1) {
                // Runs are written whole: two in a row are another spelling of one.
                if (lastWasRun) return fail(why, "split run");
                run = (*token >> 1) + 1;
                // Compared with the samples left in this channel, so the loop below cannot write
                // past the end of samples_.
                if (run > n - i) return fail(why, "run past the end");
                lastWasRun = true;
            } else {
                const uint64_t z = *token >> 1;
                if (z == 0) return fail(why, "zero outside a run");
                // Zigzag roughly doubles a magnitude, hence the factor 2. Bounding the value here
                // keeps the sums below far from overflowing.
                if (z > 2 * uint64_t(residualLimit)) return fail(why, "value out of range");
                residual = ByteCoding::unzigzag(z);
                lastWasRun = false;
            }
            for (uint64_t k = 0; k < run; ++k, ++i) {
                const int64_t delta = prevDelta + residual;
                int64_t value = prev + delta;
                if (isAngle(c)) {
                    // This is the range wrapDelta produces; a wider step would reach the same
                    // angle by a second spelling.
                    if (delta < -halfTurn || delta >= halfTurn) return fail(why, "angle step out of range");
                    // The sum can fall below zero: 10 with a step of -20 gives -10, stored as
                    // 3590.
                    value = ((value % turn) + turn) % turn;
                } else if (delta < -2 * positionLimit || delta > 2 * positionLimit || value < -positionLimit ||
                           value > positionLimit) {
                    return fail(why, "position out of range");
                }
                track.samples_[i][size_t(c)] = int32_t(value);
                prev = value;
                prevDelta = delta;
                // With the residual at zero, prevDelta carries on alone.
                residual = 0; // the rest of a run repeats the last step
            }
        }
    }
    // Leftover bytes are refused even though the checksum matched, so a track has no room for
    // extra data.
    if (in.remaining() != 0) return fail(why, "bytes after the track");
    return track;
}

std::string GhostTrack::toText() const { return ByteCoding::toBase64Url(encode()); }

std::optional<GhostTrack> GhostTrack::fromText(std::string_view text, std::string* why) {
    const auto bytes = ByteCoding::fromBase64Url(text);
    if (!bytes) return fail(why, "not base64url");
    return decode(*bytes, why);
}
