// Cost of drawing the main menu with the GL renderer in the offscreen context
// (llvmpipe where there is no GPU): the street at dusk with the parked car and
// every page of buttons, once the intro has played. Reports draw calls,
// triangles and instances a frame.
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#include "GlBench.h"

namespace {

using namespace lw;

void BM_MenuFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    laneway_bench::GlBench gl;
    if (!gl.open(state, width, height)) return;
    Prefs::install(std::make_unique<MemoryPrefStore>());
    {
        World world(gl.content.get());
        if (!world.loadSceneNow("Menu")) {
            state.SkipWithError(world.lastLoadError().c_str());
            return;
        }
        InputState input;
        input.screenWidth = width;
        input.screenHeight = height;
        input.touchScreen = true;
        for (int i = 0; i < 180; ++i) world.frame(1.0f / 60.0f, &input); // the intro has played
        gl.timeFrames(state, world, width, height);
    }
    Prefs::install(nullptr);
}
BENCHMARK(BM_MenuFrame)->Args({800, 1280})->Unit(benchmark::kMillisecond);

} // namespace

#endif

BENCHMARK_MAIN();
