#pragma once
// A sound described as data (content/sounds/NAME.json), for the Synth to
// render at start-up. docs/sound-recipes.md describes the format; in short:
//   {"length": 0.6, "peak": 0.8,
//    "layers": [{"wave": "noise", "envelope": {"attack": 0.002, "release": 0.4},
//                "filters": [{"type": "lowpass", "freq": 900}]}],
//    "tempo": 120, "loop": true,
//    "tracks": [{"wave": "square", "notes": ["C4:1", "E4:0.5", "-:0.5", "G4+C5:2"]}]}
// Parsing checks every key and value; an error names the file and the entry:
//   sounds/crash.json: layers[1].wave: unknown waveform "sawtooth2"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Content;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    float attack = 0.005f; // seconds, linear rise
    float decay = 0.0f;    // seconds, fall to the sustain level
    float sustain = 1.0f;  // level held until the gate closes
    float release = 0.01f; // seconds, fall to silence after the gate
};

// A low-frequency oscillator: vibrato (depth in semitones) or tremolo (depth 0..1).
struct Lfo {
    float rate = 0.0f; // Hz; 0 = off
    float depth = 0.0f;
    Wave shape = Wave::Sine; // noise is not a shape
};

struct FilterSpec {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    float freq = 1000.0f; // cutoff or centre, Hz
    float to = 0.0f;      // > 0: sweeps from freq to this over the layer
    float q = 0.0f;       // 0: gentle one-pole (low/high pass); > 0: resonant
};

// What layers and tracks share: how one voice sounds.
struct VoiceSpec {
    Wave wave = Wave::Sine;
    float duty = 0.5f;       // square: share of the cycle spent high
    Envelope envelope;
    bool hasEnvelope = false;
    float sweepSemitones = 0.0f; // pitch glide over sweepTime (0 = the whole sound)
    float sweepTime = 0.0f;
    Lfo vibrato;
    Lfo tremolo;
    float drive = 0.0f;      // > 0: soft saturation
    std::vector<FilterSpec> filters;
    float gain = 1.0f;
};

// One sound event (or a scatter of them) at a time in the clip.
struct LayerSpec : VoiceSpec {
    float freq = 0.0f;    // Hz; 0 on noise = white
    float start = 0.0f;
    float length = -1.0f; // seconds including the release; < 0 = the whole clip
    int count = 1;        // scatter: copies at random times within `spread`
    float spread = 0.0f;
    float pitchSpread = 0.0f; // +- semitones per copy
    float gainSpread = 0.0f;  // each copy's gain drops by up to this share
};

struct NoteSpec {
    std::vector<float> freqs; // empty = rest; several = chord; 0 = white noise
    float beats = 1.0f;
    float volume = 1.0f;
};

// A line of notes at the recipe's tempo; it repeats until the clip ends.
struct TrackSpec : VoiceSpec {
    float freq = 0.0f; // the pitch of "x" hits
    float gate = 0.8f; // share of each note's duration held before the release
    std::vector<NoteSpec> notes;
};

struct SoundRecipe {
    std::string name;
    float length = 0.0f; // seconds; worked out from the layers and tracks unless given
    bool lengthGiven = false; // tracks repeat to fill a given length (and always in loops)
    bool loop = false;   // seamless: tails wrap to the start, oscillators fit whole cycles
    float peak = 0.8f;   // the rendered sound is scaled to this peak
    float tempo = 120.0f;
    uint32_t seed = 1;
    std::vector<LayerSpec> layers;
    std::vector<TrackSpec> tracks;

    float secondsPerBeat() const { return 60.0f / tempo; }

    // `file` is used in messages ("sounds/crash.json").
    static std::optional<SoundRecipe> parse(std::string_view text, std::string name, const std::string& file,
                                            std::string* error);
    // Reads sounds/NAME.json from the bundle.
    static std::optional<SoundRecipe> load(const Content& content, std::string_view name, std::string* error);
    // The recipe names listed in sounds/index.json: {"sounds": ["engineLoop", ...]}.
    static std::optional<std::vector<std::string>> list(const Content& content, std::string* error);

    // The frequency of a note name ("A4" = 440, "C#3", "Bb2") or MIDI number ("69").
    static std::optional<float> noteFrequency(std::string_view note);
};

} // namespace lw
