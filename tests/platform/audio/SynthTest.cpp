/*
 * Renders recipes to float samples and measures the result instead of comparing it with stored
 * sound. Small helpers give loudness, the largest jump and the number of cycles over a range of
 * samples; seconds become sample positions by multiplying with rate. The first tests use short
 * recipes written for one property each. The rest share a single rendering of the shipped recipes
 * and check names, length, loudness, loop joins and that rendering in steps gives the same
 * samples.
 */
#include "AudioFixture.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using lw::AudioClip;
using lw::SoundRecipe;
using lw::Synth;

constexpr float rate = AudioClip::sampleRate;

// A refused recipe is recorded as a failure and replaced by a default one, so the caller can go on
// without a check of its own.
SoundRecipe recipe(const std::string& json) {
    std::string error;
    auto r = SoundRecipe::parse(json, "t", "sounds/t.json", &error);
    EXPECT_TRUE(r) << error;
    return r ? *r : SoundRecipe{};
}

float rms(const std::vector<float>& s, size_t from, size_t to) {
    // The squares are summed in double, as a float total would lose the small ones over many
    // samples. An empty range gives 0 instead of a division by zero.
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.0f;
}

// Largest step between neighbours in [from, to).
float largestStep(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0;
    // Starts at the second sample so that the one before it still lies in the range; a range of
    // one sample gives 0.
    for (size_t i = from + 1; i < to; ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

// A loop joins cleanly when the step from its last sample to its first is no
// bigger than the steps around it: a click is a step far out of line.
void expectSeamless(const std::vector<float>& s, const std::string& what) {
    // Ensures that the 256 samples looked at on each side of the join do not overlap.
    ASSERT_GT(s.size(), 512u);
    const size_t n = s.size();
    const float seam = std::fabs(s[0] - s[n - 1]);
    const float around = std::max(largestStep(s, n - 256, n), largestStep(s, 0, 256));
    // The quarter on top allows for the wave being steeper at the join than nearby. The small
    // constant keeps rounding from failing a nearly flat signal.
    EXPECT_LE(seam, around * 1.25f + 1e-4f) << what << ": the loop jumps where it joins";
}

int upwardZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    // Adds 1 where a negative sample is followed by one at or above zero. A sample exactly on zero
    // is thus counted once, which gives one count per cycle for a sine.
    for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

TEST(Synth, PitchPlacementAndPeak) {
    const auto s = Synth::render(recipe(R"({"length": 1, "peak": 0.5, "layers": [
        {"wave": "sine", "note": "A4", "start": 0.25, "length": 0.5, "envelope": {"attack": 0.01, "release": 0.01}}]})"));
    ASSERT_EQ(s.size(), size_t(rate));
    EXPECT_EQ(rms(s, 0, size_t(0.25 * rate)), 0.0f) << "silent before its start";
    // Begins 0.01 s after the layer's end at 0.75 s, to stay clear of the edge.
    EXPECT_EQ(rms(s, size_t(0.76 * rate), s.size()), 0.0f) << "silent after its length";
    // The window lies inside the steady part, away from attack and release. The tolerance of one
    // covers a cycle cut at either end.
    EXPECT_NEAR(upwardZeroCrossings(s, size_t(0.3 * rate), size_t(0.7 * rate)), 176, 1) << "440 Hz over 0.4 s";
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // The loudest sample is scaled to the recipe's "peak" value.
    EXPECT_NEAR(peak, 0.5f, 1e-6f);
}

TEST(Synth, TracksPlayNotesAtTheTempoAndRepeatToFillAGivenLength) {
    // One 0.1-beat blip per beat at 120 bpm over 4 beats: four onsets 0.5 s apart.
    const auto s = Synth::render(recipe(R"({"tempo": 120, "beats": 4, "tracks": [
        {"wave": "sine", "note": "A4", "gate": 0.1, "envelope": {"attack": 0.001, "release": 0.005}, "notes": ["x:1"]}]})"));
    // Four beats at 120 a minute are 2 s. The pattern is a single beat long, so it has to repeat
    // to fill them.
    ASSERT_EQ(s.size(), size_t(2 * rate));
    for (int beat = 0; beat < 4; ++beat) {
        const size_t at = size_t(beat * 0.5 * rate);
        EXPECT_GT(rms(s, at, at + 400), 0.1f) << "beat " << beat;
        // The gate keeps the note for 0.1 x 0.5 = 0.05 s and the release adds 0.005 s, so
        // everything from 0.1 s after the beat must be exactly zero. The window ends before the
        // next beat.
        EXPECT_EQ(rms(s, at + 0.1 * rate, at + 0.45 * rate), 0.0f) << "after beat " << beat;
    }
}

TEST(Synth, LoopsJoinWithoutAJump) {
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        // 441.3 Hz does not fit whole cycles into 0.1 s; the loop must make it.
        {"odd pitch", R"({"loop": true, "length": 0.1, "layers": [{"wave": "sine", "freq": 441.3}]})"},
        {"vibrato and tremolo", R"({"loop": true, "length": 0.5, "layers": [{"wave": "saw", "freq": 300,
            "vibrato": {"rate": 3.3, "depth": 4}, "tremolo": {"rate": 7.1, "depth": 0.5}}]})"},
        {"filtered noise", R"({"loop": true, "length": 0.3, "layers": [{"wave": "noise",
            "filters": [{"type": "lowpass", "freq": 300, "q": 4}]}]})"},
        {"rumbling noise", R"({"loop": true, "length": 0.3, "layers": [{"wave": "noise", "freq": 70.7}]})"},
        // The last note rings past the end and must carry on at the start.
        {"tail", R"({"loop": true, "tempo": 120, "beats": 2, "tracks": [{"wave": "triangle",
            "envelope": {"release": 0.4}, "notes": ["-:1.5", "A3:0.5"]}]})"},
    };
    for (const auto& c : cases) {
        const auto s = Synth::render(recipe(c.json));
        expectSeamless(s, c.what);
    }
    // Picks the "tail" row by position, so it must stay fifth. The track rests for 0.75 s, plays
    // A3 up to the end at 1 s and releases for 0.4 s more. With a rest at the start, sound there
    // can only be the wrapped release.
    const auto tail = Synth::render(recipe(cases[4].json));
    EXPECT_GT(rms(tail, 0, 800), 0.01f) << "the release wraps round to the start";
}

// ---- the recipes the game ships ------------------------------------------------

struct Shipped {
    std::string name;
    SoundRecipe recipe;
    std::vector<float> samples;
};

// Rendered on the first call and kept for the tests that follow. A load failure is recorded in
// whichever test calls first; a recipe that fails is left out, and later ones are still tried.
const std::vector<Shipped>& shipped() {
    static const std::vector<Shipped> all = [] {
        std::vector<Shipped> out;
        std::string error;
        auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        EXPECT_TRUE(content) << error;
        if (!content) return out;
        auto names = SoundRecipe::list(*content, &error);
        EXPECT_TRUE(names) << error;
        // A failed listing becomes an empty list, so the loop does nothing after the failure has
        // been recorded.
        for (const auto& name : names.value_or(std::vector<std::string>{})) {
            auto r = SoundRecipe::load(*content, name, &error);
            EXPECT_TRUE(r) << error;
            if (r) out.push_back({name, *r, Synth::render(*r)});
        }
        return out;
    }();
    return all;
}

TEST(ShippedSounds, EveryClipTheGameNeedsIsThere) {
    std::vector<std::string> names;
    for (const auto& s : shipped()) names.push_back(s.name);
    // Compares one way only: a missing name fails, while extra sounds in the folder are fine.
    for (const char* needed : {"engineLoop", "engineRevs", "siren", "backHit", "sideHit", "crash", "boost", "jump", "missionComplete",
                               "missionFail", "click", "menuMusic", "drivingMusic"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
}

// The start-up makes each clip a layer or a track per step, spread over
// frames; the music must come out of it exactly as it does in one go.
TEST(ShippedSounds, MadeAPartAtATimeTheyAreTheSameSamples) {
    for (const auto& s : shipped()) {
        SCOPED_TRACE(s.name);
        Synth::Render job(s.recipe);
        // Starts at 1 because the step that returns true ends the loop before it is counted. Two
        // layers and one track give 3 + 1 = 4.
        size_t steps = 1;
        while (!job.step()) ++steps;
        EXPECT_EQ(steps, s.recipe.layers.size() + s.recipe.tracks.size() + 1) << "a step per part, then the finish";
        // A step after the finish reports done again and must leave the samples as they are, which
        // the next line confirms.
        EXPECT_TRUE(job.step());
        // Compared without a tolerance: the parts must be added in the same order and with the
        // same arithmetic in both ways.
        EXPECT_TRUE(job.take() == s.samples);
    }
}

TEST(ShippedSounds, AudibleOfSaneLengthAndNeverClipping) {
    for (const auto& s : shipped()) {
        const float seconds = float(s.samples.size()) / rate;
        // The name decides which range applies: a new clip with "Music" in its name has to last 8
        // to 16 s.
        const bool music = s.name.find("Music") != std::string::npos;
        if (music) {
            EXPECT_TRUE(seconds >= 8 && seconds <= 16) << s.name << " lasts " << seconds << " s";
        } else {
            EXPECT_TRUE(seconds >= 0.02f && seconds <= 5) << s.name << " lasts " << seconds << " s";
        }
        EXPECT_GT(rms(s.samples, 0, s.samples.size()), 0.05f) << s.name << " is (nearly) silent";
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::fabs(v));
        // Full scale is 1, so this leaves a little headroom.
        EXPECT_LE(peak, 0.99f) << s.name << " clips";
        EXPECT_GE(peak, 0.3f) << s.name << " is too quiet";
    }
}

TEST(ShippedSounds, LoopsJoinWithoutAJumpAndOneOffsEndInSilence) {
    int loops = 0;
    for (const auto& s : shipped()) {
        if (s.recipe.loop) {
            ++loops;
            expectSeamless(s.samples, s.name);
        } else {
            // The last sample must be exactly zero, as playback ends there and a remaining level
            // would drop at once.
            EXPECT_EQ(s.samples.back(), 0.0f) << s.name << " ends with a click";
        }
    }
    // Guards the check itself: if recipes lost their loop flag, the join test above would silently
    // cover fewer clips.
    EXPECT_GE(loops, 4) << "engine, siren and both music loops";
}

} // namespace
