// The endless road's cost per frame: the recorded 3-minute Destruction run
// on its endless road (laying ahead, taking back, one world shift) fed back
// beside the recorded Stunt run 1 mission, the game alone, so the two
// "frames/s" figures of one run compare the endless road with a mission.
// "Lay" is the road's own work: laying and taking back along 10 km of road
// in steps of one 60 fps frame at top speed, without the rest of the frame.
#include "driving/EndlessRoad.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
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

std::unique_ptr<lw::HeadlessSession> startRecorded(const lw::TimelineRun& run, std::string* error) {
    lw::StaticFields::restore(nlohmann::json::parse(run.statics, nullptr, false));
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    lw::SessionSettings s;
    s.scene = run.scene;
    s.seed = run.seed.value_or(1);
    s.touchScreen = true;
    s.assignments = run.assignments;
    int code = 0;
    return lw::HeadlessSession::start(content(), s, error, &code);
}

void Replay(benchmark::State& state, const char* fixture) {
    std::string error;
    const auto recorded = lw::InputTimeline::load(std::string(LANEWAY_SOURCE_DIR "/tests/app/replays/") + fixture, &error);
    if (!recorded) {
        state.SkipWithError(error.c_str());
        return;
    }
    const lw::TimelineRun& run = recorded->run();
    const nlohmann::json before = lw::StaticFields::dump();
    lw::LogCapture quiet;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        lw::InputTimeline timeline = *recorded;
        auto session = startRecorded(run, &error);
        if (!session) {
            state.SkipWithError(error.c_str());
            break;
        }
        session->setTimeline(&timeline);
        for (std::uint64_t f = 0; f < run.frames; ++f) session->step(run.dt);
        frames += run.frames;
        quiet.clear();
    }
    lw::Prefs::install(nullptr);
    lw::StaticFields::restore(before);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Replay, mission_stunts1, "stunts1.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Replay, endless_destruction, "endless-destruction.json")->Unit(benchmark::kMillisecond);

void Lay(benchmark::State& state) {
    std::string error;
    const auto recorded =
        lw::InputTimeline::load(LANEWAY_SOURCE_DIR "/tests/app/replays/endless-destruction.json", &error);
    if (!recorded) {
        state.SkipWithError(error.c_str());
        return;
    }
    const nlohmann::json before = lw::StaticFields::dump();
    lw::LogCapture quiet;
    auto session = startRecorded(recorded->run(), &error);
    if (session) session->step(1.0 / 60.0); // the builder lays the road at the first frame
    EndlessRoad* road = EndlessRoad::_road;
    if (!road) {
        state.SkipWithError("no endless road");
        return;
    }
    const float step = 240.0f / 60.0f; // one frame at the top cruise speed
    std::uint64_t steps = 0;
    float d = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 2500; ++i, d += step) road->advance(road->worldZ(d));
        steps += 2500;
    }
    session.reset();
    lw::Prefs::install(nullptr);
    lw::StaticFields::restore(before);
    state.counters["frames/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(Lay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
