/*
 * Reads sound recipes from JSON into SoundRecipe values and checks them on the way. load() vets
 * the name, reads the file and hands its text to parse(), where a RecipeParser descends from the
 * recipe to its layers and tracks, then to envelopes, filters and notes. Each step returns false
 * at the first problem, with one message naming the file and entry, and the half-filled recipe is
 * dropped. Values that depend on others, such as the loop rules and the total length, are settled
 * after the lists are read. list() reads the index of names separately.
 */
#include "platform/audio/SoundRecipe.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Content.h"
#include "platform/core/Decimal.h"
#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace lw {

namespace {

using Json = nlohmann::json;

// Half the sample rate is the highest frequency the samples can carry, so it caps oscillator and
// filter frequencies alike.
constexpr float nyquist = AudioClip::sampleRate / 2.0f;
constexpr float maxLength = 30.0f; // seconds; longer clips cost the phone too much memory

// The order must follow the Wave enumerators: wave() casts an index in this table to Wave, and
// layer() indexes it with a Wave for its message.
const char* const waveNames[] = {"sine", "square", "saw", "triangle", "noise"};

std::string joinKeys(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

// Walks one recipe's JSON, keeping the path of the entry being read so every
// message can say where the problem is.
class RecipeParser {
public:
    RecipeParser(const std::string& file, std::string* error) : file_(file), error_(error) {}

    // Returns false whatever happens, so a check can report and leave in one statement. A message
    // reads like "sounds/hit.json: layers[0].freq: expected a number"; with an empty path the
    // middle part is dropped. A null error_ only loses the text, not the failure.
    bool fail(const std::string& path, const std::string& what) {
        if (error_) *error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + what;
        return false;
    }

    // Turns away keys outside the list, so a misspelt "atack" is an error instead of a silently
    // used default. It also proves that j is an object, which the readers called after it build
    // on.
    bool keys(const Json& j, const std::string& path, std::initializer_list<const char*> known) {
        if (!j.is_object()) return fail(path, "expected {...}");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) return fail(join(path, it.key()), "unknown key (known: " + joinKeys(known) + ")");
        }
        return true;
    }

    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // Reads j[key] into out when present; checks lo <= value <= hi.
    bool number(const Json& j, const char* key, const std::string& path, float& out, float lo, float hi) {
        // A missing key succeeds and leaves `out` untouched, so the default in the spec struct
        // stands. The test must come before j[key]: on a const Json, indexing a missing key is
        // undefined.
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        const std::string where = join(path, key);
        if (!v.is_number()) return fail(where, "expected a number");
        const double d = v.get<double>();
        // Compared as doubles before narrowing, so a value just past the limit is not rounded back
        // into range.
        if (!(d >= lo && d <= hi))
            return fail(where, JsonText::write(v) + " is out of range [" + trim(lo) + ", " + trim(hi) + "]");
        out = float(d);
        return true;
    }
    // As number(), but the low end is excluded.
    bool positive(const Json& j, const char* key, const std::string& path, float& out, float hi) {
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        const std::string where = join(path, key);
        if (!v.is_number()) return fail(where, "expected a number");
        const double d = v.get<double>();
        // Zero is kept out because other checks read a value not above zero as "not given", for
        // instance a filter's `to` or a layer's `freq`.
        if (!(d > 0 && d <= hi)) return fail(where, JsonText::write(v) + " must be above 0 and at most " + trim(hi));
        out = float(d);
        return true;
    }

    bool boolean(const Json& j, const char* key, const std::string& path, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return fail(join(path, key), "expected true or false");
        out = j[key].get<bool>();
        return true;
    }

    bool wave(const Json& j, const char* key, const std::string& path, Wave& out, bool allowNoise) {
        if (!j.contains(key)) return true;
        const Json& v = j[key];
        const std::string where = join(path, key);
        if (!v.is_string()) return fail(where, "expected a waveform name");
        const std::string s = v.get<std::string>();
        // The bound must equal the size of waveNames. With allowNoise false, "noise" matches
        // nothing and ends in the unknown-waveform message, whose list then leaves it out too.
        for (int i = 0; i < 5; ++i)
            if (s == waveNames[i] && (allowNoise || Wave(i) != Wave::Noise)) {
                out = Wave(i);
                return true;
            }
        return fail(where, "unknown waveform \"" + s + "\" (known: sine, square, saw, triangle" +
                               (allowNoise ? ", noise)" : ")"));
    }

    // freq in Hz or a note name; at most one of them.
    bool pitch(const Json& j, const std::string& path, float& out) {
        // With neither key present `out` keeps its value and the call succeeds; whether a pitch is
        // needed is left to the caller, since noise can do without one.
        if (j.contains("freq") && j.contains("note")) return fail(path, "give freq or note, not both");
        if (!positive(j, "freq", path, out, nyquist)) return false;
        if (j.contains("note")) {
            const Json& v = j["note"];
            const std::string where = join(path, "note");
            if (!v.is_string()) return fail(where, "expected a note name like \"A4\"");
            auto f = SoundRecipe::noteFrequency(v.get<std::string>());
            if (!f) return fail(where, "bad note \"" + v.get<std::string>() + "\"");
            out = *f;
        }
        return true;
    }

    bool envelope(const Json& j, const std::string& path, Envelope& out) {
        if (!keys(j, path, {"attack", "decay", "sustain", "release"})) return false;
        return number(j, "attack", path, out.attack, 0, 10) && number(j, "decay", path, out.decay, 0, 10) &&
               number(j, "sustain", path, out.sustain, 0, 1) && number(j, "release", path, out.release, 0, 10);
    }

    bool lfo(const Json& j, const std::string& path, Lfo& out, float maxDepth) {
        if (!keys(j, path, {"rate", "depth", "shape"})) return false;
        return number(j, "rate", path, out.rate, 0, 100) && number(j, "depth", path, out.depth, 0, maxDepth) &&
               wave(j, "shape", path, out.shape, false);
    }

    bool filter(const Json& j, const std::string& path, FilterSpec& out) {
        if (!keys(j, path, {"type", "freq", "to", "q"})) return false;
        if (!j.contains("type") || !j["type"].is_string())
            return fail(join(path, "type"), "expected \"lowpass\", \"highpass\" or \"bandpass\"");
        const std::string type = j["type"].get<std::string>();
        if (type == "lowpass")
            out.type = FilterSpec::Type::Lowpass;
        else if (type == "highpass")
            out.type = FilterSpec::Type::Highpass;
        else if (type == "bandpass") {
            out.type = FilterSpec::Type::Bandpass;
            // A bandpass must have a q above zero, so it gets a usable default before the optional
            // "q" is read. The other two types accept 0 and keep the struct's default.
            out.q = 1.0f;
        } else
            return fail(join(path, "type"), "unknown filter \"" + type + "\" (known: lowpass, highpass, bandpass)");
        if (!j.contains("freq")) return fail(path, "a filter needs freq");
        if (!positive(j, "freq", path, out.freq, nyquist) || !positive(j, "to", path, out.to, nyquist))
            return false;
        // The type has to be known by now, as it decides whether a q of 0 is allowed.
        if (out.type == FilterSpec::Type::Bandpass) return positive(j, "q", path, out.q, 50);
        return number(j, "q", path, out.q, 0, 50);
    }

    // Reads the settings that layers and tracks share. It does not check for unknown keys itself:
    // the caller has done so with its own longer list, which must contain each key read here.
    bool voice(const Json& j, const std::string& path, VoiceSpec& out) {
        if (!wave(j, "wave", path, out.wave, true) || !positive(j, "duty", path, out.duty, 0.99f)) return false;
        if (j.contains("envelope")) {
            // Set by the key's presence alone, so even an empty "envelope": {} counts as an
            // envelope in loopRules().
            out.hasEnvelope = true;
            if (!envelope(j["envelope"], join(path, "envelope"), out.envelope)) return false;
        }
        if (j.contains("sweep")) {
            const Json& s = j["sweep"];
            const std::string where = join(path, "sweep");
            if (!keys(s, where, {"semitones", "time"})) return false;
            if (!number(s, "semitones", where, out.sweepSemitones, -96, 96) ||
                !number(s, "time", where, out.sweepTime, 0, maxLength))
                return false;
        }
        if (j.contains("vibrato") && !lfo(j["vibrato"], join(path, "vibrato"), out.vibrato, 24)) return false;
        if (j.contains("tremolo") && !lfo(j["tremolo"], join(path, "tremolo"), out.tremolo, 1)) return false;
        if (!number(j, "drive", path, out.drive, 0, 50) || !number(j, "gain", path, out.gain, 0, 10)) return false;
        if (j.contains("filters")) {
            const Json& f = j["filters"];
            const std::string where = join(path, "filters");
            if (!f.is_array()) return fail(where, "expected a list of filters");
            for (size_t i = 0; i < f.size(); ++i) {
                FilterSpec spec;
                // The index goes into the path, so an error in the second filter of the first
                // layer is reported under layers[0].filters[1].
                if (!filter(f[i], where + "[" + std::to_string(i) + "]", spec)) return false;
                out.filters.push_back(spec);
            }
        }
        return true;
    }

    bool layer(const Json& j, const std::string& path, LayerSpec& out) {
        if (!keys(j, path, {"wave", "freq", "note", "duty", "envelope", "sweep", "vibrato", "tremolo", "drive",
                            "filters", "gain", "start", "length", "scatter"}))
            return false;
        if (!voice(j, path, out) || !pitch(j, path, out.freq)) return false;
        // Checked after both wave and pitch are read, because the answer depends on the two
        // together: noise needs no pitch, the other waves do.
        if (out.wave != Wave::Noise && out.freq <= 0)
            return fail(path, std::string("a ") + waveNames[int(out.wave)] + " layer needs freq or note");
        if (!number(j, "start", path, out.start, 0, maxLength) || !positive(j, "length", path, out.length, maxLength))
            return false;
        if (j.contains("scatter")) {
            const Json& s = j["scatter"];
            const std::string where = join(path, "scatter");
            if (!keys(s, where, {"count", "spread", "pitch", "gain"})) return false;
            // Read as a float to share number()'s range check, then tested for a fraction: 12
            // passes and 2.5 is refused instead of being cut to 2.
            float count = 1;
            if (!number(s, "count", where, count, 1, 200)) return false;
            if (count != std::floor(count)) return fail(join(where, "count"), "expected a whole number");
            out.count = int(count);
            if (!number(s, "spread", where, out.spread, 0, maxLength) ||
                !number(s, "pitch", where, out.pitchSpread, 0, 48) || !number(s, "gain", where, out.gainSpread, 0, 1))
                return false;
        }
        return true;
    }

    // Splits the token at colons into pitches, beats and volume, then the pitches at '+'.
    // "C4+E4:2:0.7" becomes two frequencies lasting 2 beats at volume 0.7. Parts left out keep
    // what `out` already holds, so the caller must set the default beats beforehand.
    bool note(const std::string& token, const std::string& path, float base, bool noise, NoteSpec& out) {
        // "C4", "C4:0.5", "C4+E4+G4:2:0.7", "-:1" (rest), "x:0.5" (the track's own pitch)
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t colon = token.find(':', start);
            // When no colon is left the count is npos and substr takes the rest, so a token
            // without colons still yields one part and parts[0] exists.
            parts.push_back(token.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        if (parts.size() > 3) return fail(path, "bad note \"" + token + "\" (expected NOTE[:BEATS[:VOLUME]])");
        auto numberPart = [&](const std::string& s, float& v, float lo, float hi) {
            double d = 0;
            // The low end is excluded: a note of 0 beats or volume 0 is refused, and a pause is
            // written as "-" instead.
            if (!Decimal::read(s, &d) || !(d > lo && d <= hi)) return false;
            v = float(d);
            return true;
        };
        if (parts.size() > 1 && !numberPart(parts[1], out.beats, 0, 64))
            return fail(path, "bad duration in \"" + token + "\" (beats above 0, at most 64)");
        if (parts.size() > 2 && !numberPart(parts[2], out.volume, 0, 1))
            return fail(path, "bad volume in \"" + token + "\" (above 0, at most 1)");
        const std::string& pitches = parts[0];
        // A rest has no frequencies but keeps its beats, so it still moves the following notes on
        // and counts towards the length.
        if (pitches == "-") return true;
        if (pitches == "x") {
            // On noise without a pitch, "x" is a hit of white noise (drums).
            if (base <= 0 && !noise) return fail(path, "\"x\" plays the track's pitch: give the track freq or note");
            // For noise without a pitch this pushes 0, so the list is not empty and the hit is not
            // taken for a rest.
            out.freqs.push_back(base);
            return true;
        }
        start = 0;
        for (;;) {
            const size_t plus = pitches.find('+', start);
            const std::string one = pitches.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            // One bad name fails the whole chord; an empty piece, as in "C4+", fails as well
            // because noteFrequency() refuses empty text.
            auto f = SoundRecipe::noteFrequency(one);
            if (!f) return fail(path, "bad note \"" + one + "\"");
            out.freqs.push_back(*f);
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        return true;
    }

    bool track(const Json& j, const std::string& path, TrackSpec& out) {
        if (!keys(j, path, {"wave", "freq", "note", "duty", "envelope", "sweep", "vibrato", "tremolo", "drive",
                            "filters", "gain", "gate", "step", "notes"}))
            return false;
        if (!voice(j, path, out) || !pitch(j, path, out.freq) || !positive(j, "gate", path, out.gate, 1)) return false;
        // voice() accepts "to" for both kinds, so tracks have to refuse it afterwards. Above zero
        // means it was given.
        for (size_t i = 0; i < out.filters.size(); ++i)
            if (out.filters[i].to > 0)
                return fail(path + ".filters[" + std::to_string(i) + "].to", "only layers sweep their filters");
        float step = 1.0f;
        if (!positive(j, "step", path, step, 64)) return false;
        const std::string where = join(path, "notes");
        if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].empty())
            return fail(where, "expected a list of notes like [\"C4:1\", \"-:0.5\"]");
        const Json& notes = j["notes"];
        for (size_t i = 0; i < notes.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!notes[i].is_string()) return fail(at, "expected a note like \"C4:1\"");
            NoteSpec n;
            // The track's step is the length of notes that name none: with step 0.5, "C4" lasts
            // half a beat and "C4:2" lasts 2.
            n.beats = step;
            if (!note(notes[i].get<std::string>(), at, out.freq, out.wave == Wave::Noise, n)) return false;
            // Notes stay in list order, rests included; their beats add up to the track's duration
            // in settleLength().
            out.notes.push_back(std::move(n));
        }
        return true;
    }

    bool recipe(const Json& j, SoundRecipe& out) {
        if (!j.is_object()) return fail("", "expected a recipe {\"layers\": [...]} or {\"tracks\": [...]}");
        if (!keys(j, "", {"about", "length", "beats", "loop", "peak", "tempo", "seed", "layers", "tracks"}))
            return false;
        if (j.contains("length") && j.contains("beats")) return fail("", "give length or beats, not both");
        float beats = 0, seed = 1;
        if (!positive(j, "length", "", out.length, maxLength) || !positive(j, "beats", "", beats, 1024) ||
            !boolean(j, "loop", "", out.loop) || !positive(j, "peak", "", out.peak, 0.99f) ||
            !number(j, "tempo", "", out.tempo, 20, 400) || !number(j, "seed", "", seed, 0, 4294967295.0f))
            return false;
        out.seed = uint32_t(seed);
        // Done after the whole group above is read, so a tempo given in the recipe is already in
        // place. Beats stay 0 when not given, and then the length is left alone.
        if (beats > 0) out.length = beats * out.secondsPerBeat();
        // Has to be noted before settleLength() fills in a computed length, after which a given
        // and a derived one look the same.
        out.lengthGiven = out.length > 0;
        // Both are checked up front, so the loops below can index them as arrays.
        for (const char* list : {"layers", "tracks"})
            if (j.contains(list) && !j[list].is_array()) return fail(list, "expected a list");
        if (j.contains("layers"))
            for (size_t i = 0; i < j["layers"].size(); ++i) {
                LayerSpec l;
                if (!layer(j["layers"][i], "layers[" + std::to_string(i) + "]", l)) return false;
                out.layers.push_back(std::move(l));
            }
        if (j.contains("tracks"))
            for (size_t i = 0; i < j["tracks"].size(); ++i) {
                TrackSpec t;
                if (!track(j["tracks"][i], "tracks[" + std::to_string(i) + "]", t)) return false;
                out.tracks.push_back(std::move(t));
            }
        if (out.layers.empty() && out.tracks.empty()) return fail("", "a recipe needs layers or tracks");
        // Runs once the layers are complete, since it looks at several settings of each together.
        if (out.loop && !loopRules(out)) return false;
        return settleLength(out);
    }

private:
    // A layer that fills a loop has no beginning or end, so nothing in it may
    // change over time; otherwise the loop would jump where it joins.
    bool loopRules(const SoundRecipe& r) {
        for (size_t i = 0; i < r.layers.size(); ++i) {
            const LayerSpec& l = r.layers[i];
            // A layer with its own length is exempt: it is an event inside the loop and may change
            // as it likes. A negative length marks one that was not given.
            if (l.length >= 0) continue;
            const std::string at = "layers[" + std::to_string(i) + "]";
            const char* why = nullptr;
            // The first match names the key in the message, except that a sweeping filter replaces
            // it. A scatter count of 1 is a single hit and passes.
            if (l.hasEnvelope) why = "envelope";
            else if (l.sweepSemitones != 0) why = "sweep";
            else if (l.count > 1) why = "scatter";
            else if (l.start > 0) why = "start";
            for (const auto& f : l.filters)
                if (f.to > 0) why = "filters";
            if (why)
                return fail(at + "." + why, "a layer that fills a loop cannot change over time; give it a length");
        }
        return true;
    }

    // A given length stands as it is. Otherwise the length is the latest end among tracks and
    // layers, in seconds; layers without a length add nothing, as they have no end to measure.
    bool settleLength(SoundRecipe& r) {
        if (r.length > 0) return true;
        const float spb = r.secondsPerBeat();
        float end = 0;
        for (const auto& t : r.tracks) {
            float beats = 0;
            for (const auto& n : t.notes) beats += n.beats;
            // A one-off phrase keeps its last note's release; a loop wraps it.
            end = std::max(end, beats * spb + (r.loop ? 0.0f : t.envelope.release));
        }
        // Asked before the layers are measured: without tracks there is no beat count to tell
        // where the loop should join, even if its layers have lengths.
        if (r.loop && r.tracks.empty()) return fail("length", "a loop of layers needs a length or beats");
        for (const auto& l : r.layers)
            if (l.length > 0) end = std::max(end, l.start + l.spread + l.length);
        if (!(end > 0)) return fail("length", "give the sound a length: no layer or track has one");
        if (end > maxLength) return fail("length", "the sound would last " + trim(end) + " s; at most 30 s");
        r.length = end;
        return true;
    }

    static std::string trim(float v) { return JsonText::plain(v); }

    // A reference, not a copy: the file name passed in must outlive the parser, as it does in
    // parse().
    const std::string& file_;
    std::string* error_;
};

// The name becomes part of a file path, so separators and dots are refused, which keeps the lookup
// inside the sounds folder.
bool safeSoundName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast matters where char is signed: passing isalnum a negative value is undefined.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

} // namespace

// Takes a MIDI number ("69") or a name with an octave ("A4", "F#3", "Bb-1") and gives the
// equal-tempered frequency with A4 at 440 Hz. Text that fits neither form, or a pitch out of
// range, gives nullopt; the message is the caller's job.
std::optional<float> SoundRecipe::noteFrequency(std::string_view note) {
    int midi = 0;
    if (note.empty()) return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(note[0]))) {
        // At most three digits, so the sum below cannot overflow before it is compared with 127.
        if (note.size() > 3) return std::nullopt;
        for (char c : note) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            midi = midi * 10 + (c - '0');
        }
        if (midi > 127) return std::nullopt;
    } else {
        static const int steps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
        if (note[0] < 'A' || note[0] > 'G') return std::nullopt;
        int semitone = steps[note[0] - 'A'];
        size_t i = 1;
        if (i < note.size() && (note[i] == '#' || note[i] == 'b')) {
            // May step outside 0..11 without harm: "Cb4" gives -1, and 60 - 1 = 59 is the same key
            // as B3.
            semitone += note[i] == '#' ? 1 : -1;
            ++i;
        }
        bool negative = false;
        if (i < note.size() && note[i] == '-') {
            negative = true;
            ++i;
        }
        // Exactly one digit must be left. This refuses "C" (no octave), "C10" and anything
        // trailing.
        if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return std::nullopt;
        const int octave = (note[i] - '0') * (negative ? -1 : 1);
        if (octave > 9) return std::nullopt;
        // Octave -1 starts at 0, hence the + 1. For "A4" it is 12 * 5 + 9 = 69, which the formula
        // below turns into 440 Hz.
        midi = 12 * (octave + 1) + semitone;
        // The ends of the scale can still be overrun: "G#9" gives 128 and "Cb-1" gives -1.
        if (midi < 0 || midi > 127) return std::nullopt;
    }
    const float f = 440.0f * std::exp2((float(midi) - 69.0f) / 12.0f);
    if (f >= nyquist) return std::nullopt; // would only alias at our sample rate
    return f;
}

std::optional<SoundRecipe> SoundRecipe::parse(std::string_view text, std::string name, const std::string& file,
                                              std::string* error) {
    auto json = parseJson(text, file, error);
    if (!json) return std::nullopt;
    SoundRecipe r;
    r.name = std::move(name);
    RecipeParser parser(file, error);
    if (!parser.recipe(*json, r)) return std::nullopt;
    return r;
}

std::optional<SoundRecipe> SoundRecipe::load(const Content& content, std::string_view name, std::string* error) {
    const std::string file = "sounds/" + std::string(name) + ".json";
    if (!safeSoundName(std::string(name))) {
        if (error) *error = file + ": a sound name is letters, digits, '_' and '-'";
        return std::nullopt;
    }
    std::string text;
    // The folder is tested first, so readFile() is not called without one. The message is then
    // written here; in the other case whatever readFile() reported is left in place.
    if (content.folder().empty() || !content.readFile(file, &text, error)) {
        if (error && content.folder().empty()) *error = file + ": no content folder to read it from";
        return std::nullopt;
    }
    return parse(text, std::string(name), file, error);
}

// One bad entry fails the whole index, so a caller gets either the full list, in file order, or
// nullopt with the reason.
std::optional<std::vector<std::string>> SoundRecipe::list(const Content& content, std::string* error) {
    const std::string file = "sounds/index.json";
    std::string text;
    if (content.folder().empty()) {
        if (error) *error = file + ": no content folder to read it from";
        return std::nullopt;
    }
    if (!content.readFile(file, &text, error)) return std::nullopt;
    auto json = parseJson(text, file, error);
    if (!json) return std::nullopt;
    auto fail = [&](const std::string& what) {
        if (error) *error = file + ": " + what;
        return std::nullopt;
    };
    // The size test refuses extra keys beside "sounds", as keys() does for recipes.
    if (!json->is_object() || json->size() != 1 || !json->contains("sounds") || !(*json)["sounds"].is_array())
        return fail("expected {\"sounds\": [names]}");
    std::vector<std::string> names;
    const Json& list = (*json)["sounds"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "sounds[" + std::to_string(i) + "]: ";
        if (!list[i].is_string()) return fail(at + "expected a name");
        std::string n = list[i].get<std::string>();
        if (!safeSoundName(n)) return fail(at + "\"" + n + "\" is not a sound name (letters, digits, '_', '-')");
        // Compares against the names accepted so far, so the message points at the second
        // occurrence, not the first.
        if (std::find(names.begin(), names.end(), n) != names.end()) return fail(at + "\"" + n + "\" is listed twice");
        names.push_back(std::move(n));
    }
    return names;
}

} // namespace lw
