#pragma once
// What the renderer benchmarks share: an offscreen GL context and the game's
// content, and the timed loop of drawing one world again and again. Only for
// builds with GL and EGL.
#include "platform/backends/egl/EglOffscreenContext.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace laneway_bench {

struct GlBench {
    std::unique_ptr<lw::EglOffscreenContext> context;
    std::unique_ptr<lw::Content> content;

    // Both, or a skipped benchmark (with the reason) and false.
    bool open(benchmark::State& state, int width, int height) {
        std::string error;
        context = lw::EglOffscreenContext::create(width, height, &error);
        if (!context) {
            state.SkipWithError(("no offscreen GL context: " + error).c_str());
            return false;
        }
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        if (!content) {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

    // Times whole frames of `world` (drawing and the wait for the GPU) after one
    // untimed frame for the uploads, and reports the frame's counts.
    void timeFrames(benchmark::State& state, lw::World& world, int width, int height) {
        lw::GlRenderer renderer;
        renderer.render(world, width, height);
        context->swapBuffers();
        for (auto _ : state) {
            renderer.render(world, width, height);
            context->swapBuffers();
        }
        const lw::RenderStats& s = renderer.lastFrameStats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = s.triangles;
        state.counters["instances"] = s.instances;
        state.counters["culled"] = s.culled;
        state.SetLabel(context->rendererName());
    }
};

} // namespace laneway_bench
