#pragma once
// Renders sound recipes into clips. It runs at start-up on the phone, so it is
// plain sample loops: band-limited oscillators, envelopes, one-pole and
// state-variable filters, no allocation per sample.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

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
    // The rendered sound as a clip named after the recipe.
    static ClipPtr synthesize(const SoundRecipe& recipe);
    // Reads and renders sounds/NAME.json; null and *error naming the file and
    // entry when the recipe is bad.
    static ClipPtr load(const Content& content, std::string_view name, std::string* error);
};

} // namespace lw
