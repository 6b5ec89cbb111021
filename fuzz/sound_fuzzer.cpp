// The sound recipe reader on arbitrary text. A recipe that parses must render
// (parse() is the only check the synthesizer gets); renders are limited to
// short, sparse recipes so each input stays in the millisecond range.
#include "FuzzSupport.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recipe = lw::SoundRecipe::parse(text, "fuzz", "sounds/fuzz.json", &error);
    if (!recipe) {
        if (error.empty()) lw::fuzz::fail("a recipe was refused without a message");
        return 0;
    }
    int voices = 0;
    for (const auto& layer : recipe->layers) voices += layer.count;
    for (const auto& track : recipe->tracks) voices += int(track.notes.size());
    if (recipe->length > 0.5f || voices > 48) return 0;
    const std::vector<float> samples = lw::Synth::render(*recipe);
    for (float s : samples)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) lw::fuzz::fail("a rendered sample is not a finite value in [-1, 1]");
    return 0;
}
