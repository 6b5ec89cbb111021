// Start-up cost of synthesizing every shipped sound (it runs on the phone before the first frame).
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/Content.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Opening the content and loading the recipes come before the timed loop, so only rendering is
// measured.
void BM_SynthesizeAllSounds(benchmark::State& state) {
    std::string error;
    auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    if (!content) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto names = lw::SoundRecipe::list(*content, &error);
    std::vector<lw::SoundRecipe> recipes;
    if (!names) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const auto& n : *names) {
        // A recipe that fails to load is left out and the run goes on; the sounds counter tells
        // how many were rendered.
        auto r = lw::SoundRecipe::load(*content, n, &error);
        if (r) recipes.push_back(std::move(*r));
    }
    size_t samples = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counter holds one pass's total whatever the iteration count.
        samples = 0;
        for (const auto& r : recipes) samples += lw::Synth::render(r).size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["sounds"] = double(recipes.size());
    state.counters["samples"] = double(samples);
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
