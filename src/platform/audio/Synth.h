#pragma once
// Renders sound recipes into clips. It runs at start-up on the phone, so it is
// plain sample loops: band-limited oscillators, envelopes, one-pole and
// state-variable filters, no allocation per sample.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Content;

class Synth {
public:
    // Samples in [-1, 1] at AudioClip::sampleRate, scaled to the recipe's peak.
    // A loop's last sample runs on into its first as any two neighbours do.
    static std::vector<float> render(const SoundRecipe& recipe);

    // The same samples made a layer or a track at a time: a piece of music is
    // six tracks, a tenth of a second on the page in one go, so the start-up
    // spreads it over frames. Each step does what render() does for that part,
    // in the same order, so the samples are exactly render()'s.
    class Render {
    public:
        explicit Render(SoundRecipe recipe);
        // Renders the next layer or track (the last step scales to the peak);
        // true once the samples are complete.
        bool step();
        bool done() const { return done_; }
        std::vector<float> take() { return std::move(out_); }

    private:
        SoundRecipe recipe_;
        int64_t n_ = 1;
        std::vector<float> out_, voice_;
        uint32_t eventSeed_ = 0;
        size_t part_ = 0; // layers, then tracks, then the finish
        bool done_ = false;
    };

    // The rendered sound as a clip named after the recipe.
    static ClipPtr synthesize(const SoundRecipe& recipe);
    // Reads and renders sounds/NAME.json; null and *error naming the file and
    // entry when the recipe is bad.
    static ClipPtr load(const Content& content, std::string_view name, std::string* error);
};

} // namespace lw
