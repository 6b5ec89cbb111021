#include "platform/audio/Synth.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lw {

namespace {

constexpr double fs = AudioClip::sampleRate;
constexpr double twoPi = 6.283185307179586;

uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Noise from a hash of the sample (or cycle) index rather than a running
// generator, so a loop's noise can repeat exactly with its period.
float noiseAt(uint32_t seed, uint32_t index) {
    return float(hash32(index ^ hash32(seed))) * (2.0f / 4294967296.0f) - 1.0f;
}

double frac(double x) { return x - std::floor(x); }

// sin(2 pi x) from a table with linear interpolation: far cheaper than
// std::sin per sample, and its error (below -130 dB) is never heard.
class SineTable {
public:
    static constexpr int size = 4096;
    SineTable() {
        for (int i = 0; i <= size; ++i) table_[i] = std::sin(twoPi * double(i) / size);
    }
    double operator()(double cycles) const {
        const double x = frac(cycles) * size;
        const int i = int(x);
        const double t = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

private:
    double table_[size + 1];
};
const SineTable sine;

// Smooths the jump of a saw or square edge over one sample (polynomial
// band-limited step), which keeps high notes from aliasing at our low rate.
double polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Shapes for modulation: plain, in [-1, 1].
double lfoValue(Wave shape, double phase) {
    const double p = frac(phase);
    switch (shape) {
    case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Triangle: return 1.0 - 4.0 * std::fabs(frac(phase + 0.25) - 0.5);
    default: return sine(p);
    }
}

struct Oscillator {
    double duty = 0.5;
    uint32_t seed = 1;
    bool pitchedNoise = false;
    uint32_t noiseCycles = 0; // > 0: pitched noise repeats after this many cycles (loops)

    // `phase` in cycles, `dt` the phase step of this sample, `index` the sample.
    template <Wave W>
    double value(double phase, double dt, uint32_t index) const {
        if constexpr (W == Wave::Sine) {
            return sine(phase);
        } else if constexpr (W == Wave::Saw) {
            const double t = frac(phase);
            return 2.0 * t - 1.0 - polyBlep(t, dt);
        } else if constexpr (W == Wave::Square) {
            const double t = frac(phase);
            double v = t < duty ? 1.0 : -1.0;
            v += polyBlep(t, dt);
            v -= polyBlep(frac(t - duty + 1.0), dt);
            return v - (2.0 * duty - 1.0); // no DC, whatever the duty
        } else if constexpr (W == Wave::Triangle) {
            return 1.0 - 4.0 * std::fabs(frac(phase + 0.25) - 0.5);
        } else {
            if (!pitchedNoise) return noiseAt(seed, index);
            // Value noise: random levels once per cycle, eased between, so the
            // pitch sets how rough the noise sounds (a low one rumbles).
            const double cycle = std::floor(phase);
            uint32_t k = uint32_t(int64_t(cycle));
            uint32_t k1 = k + 1;
            if (noiseCycles) {
                k %= noiseCycles;
                k1 %= noiseCycles;
            }
            const double t = phase - cycle;
            const double s = t * t * (3.0 - 2.0 * t);
            return noiseAt(seed, k) * (1.0 - s) + noiseAt(seed, k1) * s;
        }
    }
    double value(Wave w, double phase, double dt, uint32_t index) const {
        switch (w) {
        case Wave::Sine: return value<Wave::Sine>(phase, dt, index);
        case Wave::Square: return value<Wave::Square>(phase, dt, index);
        case Wave::Saw: return value<Wave::Saw>(phase, dt, index);
        case Wave::Triangle: return value<Wave::Triangle>(phase, dt, index);
        case Wave::Noise: return value<Wave::Noise>(phase, dt, index);
        }
        return 0.0;
    }
};

// Linear attack, then curved decay and release: (1 - x)^3 falls fast at first
// like a struck or plucked thing, and still reaches its target exactly.
double envelopeAt(const Envelope& e, double t, double gate) {
    auto held = [&](double u) {
        if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
        u -= e.attack;
        if (u < e.decay) {
            const double x = 1.0 - u / e.decay;
            return e.sustain + (1.0 - e.sustain) * x * x * x;
        }
        return double(e.sustain);
    };
    if (t < gate) return held(t);
    if (e.release <= 0) return 0.0;
    const double x = 1.0 - (t - gate) / e.release;
    if (x <= 0) return 0.0;
    return held(gate) * x * x * x;
}

// Where a voice's samples go: a plain buffer, or (loops) one read modulo its size.
struct Target {
    float* data;
    int64_t size;
    bool wrap;
};

struct Event {
    const VoiceSpec* voice;
    double freq;      // Hz; 0 = white noise
    int64_t start;    // sample
    double gate;      // seconds held
    double total;     // seconds sounding, release included
    double amp;
    uint32_t seed;
};

// Pitch, tremolo and the envelope move slowly next to the sample rate, so
// they are worked out once per block of samples (the envelope eased across
// it) rather than for every one.
constexpr int controlBlock = 8;

template <Wave W>
void renderEventAs(const Event& e, const Oscillator& osc, int64_t at, int64_t count, Target out) {
    const VoiceSpec& v = *e.voice;
    const bool sweeps = v.sweepSemitones != 0.0f;
    const double sweepTime = v.sweepTime > 0 ? v.sweepTime : e.total;
    const bool vibrato = v.vibrato.rate > 0 && v.vibrato.depth > 0;
    const bool tremolo = v.tremolo.rate > 0 && v.tremolo.depth > 0;
    const double baseStep = e.freq / fs;
    double phase = 0.0;
    double step = baseStep;
    double trem = 1.0;
    double envEnd = envelopeAt(v.envelope, 0.0, e.gate);
    for (int64_t b = 0; b < count; b += controlBlock) {
        const double t = double(b) * (1.0 / fs);
        if (sweeps || vibrato) {
            double semis = 0.0;
            if (sweeps) semis += v.sweepSemitones * std::min(t / sweepTime, 1.0);
            if (vibrato) semis += v.vibrato.depth * lfoValue(v.vibrato.shape, v.vibrato.rate * t);
            step = baseStep * std::exp2(semis * (1.0 / 12.0));
        }
        if (tremolo) trem = 1.0 - v.tremolo.depth * 0.5 * (1.0 - lfoValue(v.tremolo.shape, v.tremolo.rate * t));
        const double envStart = envEnd;
        envEnd = envelopeAt(v.envelope, double(b + controlBlock) * (1.0 / fs), e.gate);
        const double gain = e.amp * trem;
        const double envStep = (envEnd - envStart) * (1.0 / controlBlock);
        const int64_t end = std::min(count, b + controlBlock);
        double env = envStart;
        for (int64_t i = b; i < end; ++i, ++at) {
            if (at >= out.size) at -= out.size;
            const double s = osc.value<W>(phase, step, uint32_t(i));
            phase += step;
            out.data[at] += float(s * gain * env);
            env += envStep;
        }
    }
}

void renderEvent(const Event& e, Target out) {
    const VoiceSpec& v = *e.voice;
    double total = e.total;
    // Without sustain, a note is silent once attack and decay are over,
    // however long its gate: drum hits stop costing time there.
    const double fallen = double(v.envelope.attack) + v.envelope.decay;
    if (v.envelope.sustain == 0.0f && e.gate >= fallen) total = std::min(total, fallen);
    int64_t count = int64_t(std::ceil(total * fs));
    int64_t at = e.start;
    if (out.wrap) {
        at %= out.size;
    } else {
        if (at >= out.size) return;
        count = std::min(count, out.size - at);
    }
    Oscillator osc;
    osc.duty = v.duty;
    osc.seed = e.seed;
    osc.pitchedNoise = e.freq > 0;
    switch (v.wave) {
    case Wave::Sine: renderEventAs<Wave::Sine>(e, osc, at, count, out); break;
    case Wave::Square: renderEventAs<Wave::Square>(e, osc, at, count, out); break;
    case Wave::Saw: renderEventAs<Wave::Saw>(e, osc, at, count, out); break;
    case Wave::Triangle: renderEventAs<Wave::Triangle>(e, osc, at, count, out); break;
    case Wave::Noise: renderEventAs<Wave::Noise>(e, osc, at, count, out); break;
    }
}

// A layer with no length inside a loop: it sounds all the time, so it must
// repeat exactly with the loop's period. Its modulation rates and its mean
// pitch are nudged to whole cycles per loop (at most half a cycle over the
// loop, which no one hears), and white noise repeats by using the sample index.
void renderFill(const LayerSpec& l, uint32_t seed, Target out) {
    const int64_t n = out.size;
    const double length = double(n) / fs;
    auto wholeCycles = [&](double rate) { return rate > 0 ? std::max(1.0, std::round(rate * length)) / length : 0.0; };
    const double vibRate = wholeCycles(l.vibrato.rate);
    const double tremRate = wholeCycles(l.tremolo.rate);
    const bool vibrato = vibRate > 0 && l.vibrato.depth > 0;
    const bool tremolo = tremRate > 0 && l.tremolo.depth > 0;
    const double baseStep = l.freq / fs;

    std::vector<double> steps;
    double scale = 1.0;
    uint32_t cycles = 0;
    if (l.freq > 0) {
        double total = baseStep * double(n);
        if (vibrato) {
            steps.resize(size_t(n));
            total = 0;
            for (int64_t i = 0; i < n; ++i) {
                const double semis = l.vibrato.depth * lfoValue(l.vibrato.shape, vibRate * double(i) / fs);
                steps[size_t(i)] = baseStep * std::exp2(semis / 12.0);
                total += steps[size_t(i)];
            }
        }
        const double whole = std::max(1.0, std::round(total));
        scale = whole / total;
        cycles = uint32_t(whole);
    }
    Oscillator osc;
    osc.duty = l.duty;
    osc.seed = seed;
    osc.pitchedNoise = l.freq > 0;
    osc.noiseCycles = cycles;
    double phase = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double step = (vibrato ? steps[size_t(i)] : baseStep) * scale;
        double s = osc.value(l.wave, phase, step, uint32_t(i));
        phase += step;
        if (tremolo) s *= 1.0 - l.tremolo.depth * 0.5 * (1.0 - lfoValue(l.tremolo.shape, tremRate * double(i) / fs));
        out.data[i] += float(s);
    }
}

class Filter {
public:
    // One-pole low and high pass, and the three outputs of a resonant
    // state-variable filter.
    enum Mode { OnePoleLow, OnePoleHigh, SvfLow, SvfHigh, SvfBand };

    explicit Filter(const FilterSpec& spec) : q_(spec.q) {
        const bool svf = spec.q > 0;
        switch (spec.type) {
        case FilterSpec::Type::Lowpass: mode_ = svf ? SvfLow : OnePoleLow; break;
        case FilterSpec::Type::Highpass: mode_ = svf ? SvfHigh : OnePoleHigh; break;
        case FilterSpec::Type::Bandpass: mode_ = SvfBand; break;
        }
    }
    Mode mode() const { return mode_; }

    void setCutoff(double hz) {
        hz = std::clamp(hz, 10.0, fs * 0.45);
        if (mode_ >= SvfLow) {
            // The trapezoidal form: stable at any cutoff and resonance, which
            // the classic form is not near Nyquist.
            const double g = std::tan(twoPi * 0.5 * hz / fs);
            k_ = 1.0 / q_;
            a1_ = 1.0 / (1.0 + g * (g + k_));
            a2_ = g * a1_;
            a3_ = g * a2_;
        } else {
            a_ = 1.0 - std::exp(-twoPi * hz / fs);
        }
    }

    template <Mode M>
    double process(double x) {
        if constexpr (M == OnePoleLow || M == OnePoleHigh) {
            y_ += a_ * (x - y_);
            return M == OnePoleLow ? y_ : x - y_;
        } else {
            const double v3 = x - ic2_;
            const double v1 = a1_ * ic1_ + a2_ * v3;
            const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
            ic1_ = 2.0 * v1 - ic1_;
            ic2_ = 2.0 * v2 - ic2_;
            if constexpr (M == SvfLow) return v2;
            if constexpr (M == SvfHigh) return x - k_ * v1 - v2;
            return v1;
        }
    }

private:
    Mode mode_ = OnePoleLow;
    double q_;
    double a_ = 1.0, y_ = 0.0;
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

template <Filter::Mode M>
void runFilter(Filter& f, const FilterSpec& spec, float* data, int64_t n, int64_t from, int64_t to, bool periodic) {
    const bool sweeps = spec.to > 0 && to > from;
    const double ratio = sweeps ? double(spec.to) / double(spec.freq) : 1.0;
    constexpr int64_t block = 16;
    // The warm-up pass only needs the stretch the filter still remembers:
    // ten time constants leave its state within 1e-4 of settled.
    const double slowest = std::min(spec.freq, sweeps ? spec.to : spec.freq);
    const double memory = (spec.q > 0 ? 2.0 * spec.q : 1.0) / (twoPi * slowest);
    const int64_t warm = std::min(n, int64_t(std::ceil(10.0 * memory * fs)));
    for (int pass = periodic ? 0 : 1; pass < 2; ++pass)
        for (int64_t b = pass == 0 ? (n - warm) / block * block : 0; b < n; b += block) {
            if (sweeps) {
                const double x = std::clamp(double(b - from) / double(to - from), 0.0, 1.0);
                f.setCutoff(spec.freq * std::pow(ratio, x));
            }
            const int64_t end = std::min(n, b + block);
            if (pass == 1)
                for (int64_t i = b; i < end; ++i) data[i] = float(f.template process<M>(data[i]));
            else
                for (int64_t i = b; i < end; ++i) f.template process<M>(data[i]);
        }
}

// Filters a voice's buffer in place. A sweep runs from sample `from` to `to`.
// In a loop the buffer is one period of an endless signal, so the filter runs
// over it twice and keeps the second pass: its state at the start is then the
// state the end leaves, and the join is as smooth as the rest.
void applyFilter(const FilterSpec& spec, float* data, int64_t n, int64_t from, int64_t to, bool periodic) {
    Filter f(spec);
    f.setCutoff(spec.freq);
    switch (f.mode()) {
    case Filter::OnePoleLow: runFilter<Filter::OnePoleLow>(f, spec, data, n, from, to, periodic); break;
    case Filter::OnePoleHigh: runFilter<Filter::OnePoleHigh>(f, spec, data, n, from, to, periodic); break;
    case Filter::SvfLow: runFilter<Filter::SvfLow>(f, spec, data, n, from, to, periodic); break;
    case Filter::SvfHigh: runFilter<Filter::SvfHigh>(f, spec, data, n, from, to, periodic); break;
    case Filter::SvfBand: runFilter<Filter::SvfBand>(f, spec, data, n, from, to, periodic); break;
    }
}

void shape(const VoiceSpec& v, std::vector<float>& buf, int64_t sweepFrom, int64_t sweepTo, bool periodic) {
    if (v.drive > 0) {
        const float norm = 1.0f / std::tanh(v.drive);
        for (float& s : buf) s = std::tanh(s * v.drive) * norm;
    }
    for (const auto& f : v.filters) applyFilter(f, buf.data(), int64_t(buf.size()), sweepFrom, sweepTo, periodic);
}

void mixInto(std::vector<float>& out, const std::vector<float>& voice, float gain) {
    for (size_t i = 0; i < out.size(); ++i) out[i] += voice[i] * gain;
}

} // namespace

std::vector<float> Synth::render(const SoundRecipe& recipe) {
    Render job(recipe);
    while (!job.step()) {
    }
    return job.take();
}

Synth::Render::Render(SoundRecipe recipe) : recipe_(std::move(recipe)) {
    n_ = std::max<int64_t>(1, int64_t(std::llround(double(recipe_.length) * fs)));
    out_.assign(size_t(n_), 0.0f);
    voice_.assign(size_t(n_), 0.0f);
    eventSeed_ = hash32(recipe_.seed);
}

bool Synth::Render::step() {
    if (done_) return true;
    const SoundRecipe& r = recipe_;
    const int64_t n = n_;
    const Target target{voice_.data(), n, r.loop};
    std::vector<float>& voice = voice_;
    const size_t part = part_++;

    if (part < r.layers.size()) {
        const size_t li = part;
        const LayerSpec& l = r.layers[li];
        std::fill(voice.begin(), voice.end(), 0.0f);
        Random random(r.seed * 7919u + uint32_t(li));
        int64_t from = int64_t(double(l.start) * fs);
        int64_t to = n;
        if (r.loop && l.length < 0) {
            renderFill(l, ++eventSeed_, target);
        } else {
            const double total = l.length > 0 ? l.length : std::max(0.0, double(r.length) - l.start);
            const double gate = std::max(0.0, total - double(l.envelope.release));
            for (int c = 0; c < l.count; ++c) {
                const bool scattered = l.count > 1;
                const double offset = scattered ? random.range(0.0f, l.spread) : 0.0;
                const double semis = scattered ? random.range(-l.pitchSpread, l.pitchSpread) : 0.0;
                const double gain = scattered ? 1.0 - random.value() * l.gainSpread : 1.0;
                Event e{&l, l.freq * std::exp2(semis / 12.0), int64_t(std::llround((l.start + offset) * fs)),
                        gate, total, gain, ++eventSeed_};
                renderEvent(e, target);
            }
            to = std::min<int64_t>(n, from + int64_t((total + l.spread) * fs));
        }
        shape(l, voice, from, to, r.loop);
        mixInto(out_, voice, l.gain);
        return false;
    }

    if (part < r.layers.size() + r.tracks.size()) {
        const TrackSpec& t = r.tracks[part - r.layers.size()];
        const double spb = r.secondsPerBeat();
        const bool repeat = r.loop || r.lengthGiven;
        std::fill(voice.begin(), voice.end(), 0.0f);
        double beat = 0.0;
        for (size_t i = 0;; i = (i + 1) % t.notes.size()) {
            const NoteSpec& note = t.notes[i];
            const int64_t start = int64_t(std::llround(beat * spb * fs));
            if (start >= n) break;
            const double gate = note.beats * spb * t.gate;
            for (float f : note.freqs)
                renderEvent(Event{&t, f, start, gate, gate + t.envelope.release, note.volume, ++eventSeed_}, target);
            beat += note.beats;
            if (i + 1 == t.notes.size() && !repeat) break;
        }
        shape(t, voice, 0, n, r.loop);
        mixInto(out_, voice, t.gain);
        return false;
    }

    std::vector<float>& out = out_;
    if (!r.loop) {
        // A sound cut short by its length fades out instead of clicking.
        const int64_t fade = std::min<int64_t>(n, int64_t(0.005 * fs));
        for (int64_t i = 0; i < fade; ++i) out[size_t(n - 1 - i)] *= float(i) / float(fade);
    }
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 1e-9f) {
        const float scale = r.peak / peak;
        for (float& s : out) s *= scale;
    }
    voice_ = {};
    done_ = true;
    return true;
}

ClipPtr Synth::synthesize(const SoundRecipe& recipe) { return AudioClip::fromFloats(recipe.name, render(recipe)); }

ClipPtr Synth::load(const Content& content, std::string_view name, std::string* error) {
    auto recipe = SoundRecipe::load(content, name, error);
    if (!recipe) return nullptr;
    return synthesize(*recipe);
}

} // namespace lw
