// Headless simulation speed: whole missions of the driving scene, start to
// results page, as the level check and the soak run them. The figure to read
// is "frames/s": frames of game logic per second of this machine's time.
//   Autopilot: the autopilot plays (its look-ahead included) and the final
//              state hash is taken, exactly as --validate-levels does.
//   Replay:    the recorded input of Stunt run 1 is fed back: the game alone.
//   SceneLoadAndTeardown: the driving scene's load into a new world and the
//              world's teardown, the part of a replay that is not its frames.
#include "autopilot/LevelCheck.h"
#include "autopilot/MissionRun.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "platform/input/InputTimeline.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

const lw::Content& content() {
    static std::unique_ptr<lw::Content> c = [] {
        lw::RecordingAudioBackend::installNew();
        std::string error;
        auto opened = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        if (!opened) throw std::runtime_error(error);
        lw::ClipLibrary::shared().loadAll(*opened);
        return opened;
    }();
    return *c;
}

const nlohmann::json& startStatics() {
    static const nlohmann::json statics = lw::StaticFields::dump();
    return statics;
}

void Autopilot(benchmark::State& state) {
    const int theme = int(state.range(0)), mission = int(state.range(1));
    const lw::Content& c = content();
    MissionRunSettings settings;
    settings.startStatics = &startStatics();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const MissionResult r = playMission(c, theme, mission, settings);
        if (!r.won) state.SkipWithError("the mission was not won");
        frames += r.frames;
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(Autopilot)->Args({1, 1})->Args({2, 5})->Args({3, 5})->Unit(benchmark::kMillisecond);

void Replay(benchmark::State& state) {
    const lw::Content& c = content();
    std::string error;
    const auto recorded = lw::InputTimeline::load(LANEWAY_SOURCE_DIR "/tests/app/replays/stunts1.json", &error);
    if (!recorded) {
        state.SkipWithError(error.c_str());
        return;
    }
    const lw::TimelineRun& run = recorded->run();
    lw::LogCapture quiet;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        lw::StaticFields::restore(startStatics());
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        lw::InputTimeline timeline = *recorded;
        lw::SessionSettings s;
        s.scene = run.scene;
        s.touchScreen = true;
        s.assignments = run.assignments;
        int code = 0;
        auto session = lw::HeadlessSession::start(c, s, &error, &code);
        if (!session) {
            state.SkipWithError(error.c_str());
            return;
        }
        session->setTimeline(&timeline);
        for (std::uint64_t f = 0; f < run.frames; ++f) session->step(run.dt);
        frames += run.frames;
        quiet.clear();
    }
    lw::Prefs::install(nullptr);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(Replay)->Unit(benchmark::kMillisecond);

// A scene change alone, as the replay pays it at its start and end: the
// driving scene staged and committed into a new world, then the world torn
// down. The first load of the run decodes the scene; the rest reuse it.
void SceneLoadAndTeardown(benchmark::State& state) {
    const lw::Content& c = content();
    lw::LogCapture quiet;
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    std::string error;
    for (auto _ : state) {
        lw::StaticFields::restore(startStatics());
        lw::World world(&c);
        if (!world.loadSceneNow("GameScene1", &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(world.objectCount());
        quiet.clear();
    }
    lw::Prefs::install(nullptr);
}
BENCHMARK(SceneLoadAndTeardown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
