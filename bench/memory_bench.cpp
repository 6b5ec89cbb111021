// Peak heap of the game natively: every allocation of this program goes
// through a counting operator new, so the figure is the highest number of
// live bytes the engine and the game held at once. Each benchmark starts the
// way the game does (the content bundle, every sound synthesized, the store)
// and plays one mission for 30 seconds of game time; the busiest of the three
// themes is the one to read. mallinfo2's figure (all of malloc, SQLite and
// the libraries included) is reported beside it.
#include "BusyMission.h"
#include "menu_garage/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void* counted(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const size_t live = g_live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void uncounted(void* p) {
    if (!p) return;
    g_live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

namespace {

constexpr float dt = 1.0f / 60.0f;

void BM_PeakHeapOfAMission(benchmark::State& state) {
    lw::Log::setQuiet(true);
    const int theme = int(state.range(0));
    size_t peak = 0, mallocPeak = 0;
    for (auto _ : state) {
        const size_t before = g_live.load();
        g_peak = before;
        {
            lw::RecordingAudioBackend::installNew();
            lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
            std::string error;
            auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
            if (!content) {
                state.SkipWithError(error.c_str());
                return;
            }
            lw::ClipLibrary::shared().loadAll(*content);
            auto world = std::make_unique<lw::World>(content.get());
            StaticVariables::Reset();
            StaticVariables::selectedThemeNumber = theme;
            StaticVariables::selectedLevelNumber = 1;
            StaticVariables::selectedCartoShow = 1;
            StaticVariables::tutoShown = "true";
            if (!world->loadSceneNow("GameScene1", &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            for (int f = 0; f < 30 * 60; ++f) {
                world->frame(dt);
                if (f % 60 == 0) mallocPeak = std::max(mallocPeak, mallinfo2().uordblks);
            }
            world.reset();
            lw::ClipLibrary::shared().clear();
            lw::Prefs::install(nullptr);
            lw::AudioBackend::install(nullptr);
        }
        peak = g_peak.load() - before;
    }
    state.counters["peakHeapMB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["mallocInUseMB"] = double(mallocPeak) / (1024.0 * 1024.0);
    state.SetLabel(theme == 1 ? "stunts" : theme == 2 ? "getaway" : "destruction");
}
BENCHMARK(BM_PeakHeapOfAMission)->DenseRange(1, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The busiest drive the benchmarks know (BusyMission.h: 2,000 track colliders,
// 200 traffic cars), with every sound synthesized as at start-up.
void BM_PeakHeapOfTheBusiestDrive(benchmark::State& state) {
    lw::Log::setQuiet(true);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = g_live.load();
        g_peak = before;
        {
            laneway_bench::BusyMission mission(40.0f);
            lw::ClipLibrary::shared().loadAll(*mission.content);
            for (int f = 0; f < laneway_bench::driveFrames; ++f) mission.world->frame(dt);
            lw::ClipLibrary::shared().clear();
        }
        peak = g_peak.load() - before;
    }
    state.counters["peakHeapMB"] = double(peak) / (1024.0 * 1024.0);
    state.SetLabel("busiest drive");
}
BENCHMARK(BM_PeakHeapOfTheBusiestDrive)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
