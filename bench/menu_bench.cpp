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
#include "platform/backends/egl/EglOffscreenContext.h"
#include "platform/backends/gl/GlRenderer.h"

namespace {

using namespace lw;

void BM_MenuFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::string error;
    auto context = EglOffscreenContext::create(width, height, &error);
    if (!context) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return;
    }
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    if (!content) {
        state.SkipWithError(error.c_str());
        return;
    }
    Prefs::install(std::make_unique<MemoryPrefStore>());
    {
        World world(content.get());
        if (!world.loadSceneNow("Menu")) {
            state.SkipWithError(world.lastLoadError().c_str());
            return;
        }
        InputState input;
        input.screenWidth = width;
        input.screenHeight = height;
        input.touchScreen = true;
        for (int i = 0; i < 180; ++i) world.frame(1.0f / 60.0f, &input); // the intro has played
        GlRenderer renderer;
        renderer.render(world, width, height); // uploads out of the way
        context->swapBuffers();
        for (auto _ : state) {
            renderer.render(world, width, height);
            context->swapBuffers(); // waits for the GPU: the whole frame is timed
        }
        const RenderStats& s = renderer.lastFrameStats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["instances"] = s.instances;
        state.SetLabel(context->rendererName());
    }
    Prefs::install(nullptr);
}
BENCHMARK(BM_MenuFrame)->Args({800, 1280})->Unit(benchmark::kMillisecond);

} // namespace

#endif

BENCHMARK_MAIN();
