/*
 * Runs the app without a window and turns the outcome into an exit code. Content opens first, and
 * a sound export ends the run there. Otherwise the options are merged with those stored in an
 * input timeline, a session is started from the result and stepped a set number of times, and the
 * screenshot, dump, hash and recording are then taken from the final world. A failed output gives
 * exit code 1 without stopping the later ones.
 */
#include "platform/backends/headless/HeadlessApp.h"

#include "platform/audio/WavExport.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/backends/native/NativeStore.h"
#include "platform/core/Content.h"
#include "platform/core/Dump.h"
#include "platform/core/File.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/input/InputBuilder.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputTimeline.h"
#include "platform/prefs/PrefStore.h"
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#include "platform/backends/egl/OffscreenScreenshot.h"
#include "platform/backends/gl/GlRenderer.h"
#endif

#include <cmath>
#include <cstdio>

namespace lw {

namespace {

// The run's last frame, drawn offscreen at the run's screen size. False (and
// logged) when nothing or not all of it reached the file.
bool writeScreenshot(World& world, const InputBuilder& input, const std::string& path) {
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
    std::string error;
    bool drawn = false;
    // `written` and `drawn` are separate results: a PNG can be written although the render failed,
    // and then the file stays but the result is still false.
    const bool written = renderOffscreenPng(
        input.screenWidth(), input.screenHeight(),
        [&](int w, int h) {
            GlRenderer renderer; // lives and dies with the offscreen context
            drawn = renderer.render(world, w, h);
        },
        path, &error);
    if (!written) {
        Log::error("render", "--screenshot: " + error);
        return false;
    }
    if (!drawn) {
        Log::error("render", "--screenshot: the renderer could not draw; the picture shows the background only");
        return false;
    }
    return true;
#else
    (void)world;
    (void)input;
    (void)path;
    Log::error("render", "--screenshot: this build has no renderer; no picture written");
    return false;
#endif
}

} // namespace

int runHeadless(const RunOptions& run, const HeadlessOptions& headless) {
    std::string error;
    auto content = Content::open(run.contentDir, &error);
    if (!content) {
        Log::error("content", error);
        return 1;
    }

    if (!headless.exportSoundsDir.empty()) {
        if (!exportAllSounds(*content, headless.exportSoundsDir, &error)) {
            Log::error("audio", error);
            return 1;
        }
        Log::info("audio", "sounds written to " + headless.exportSoundsDir);
        return 0;
    }

    std::optional<InputTimeline> timeline;
    if (!headless.inputFile.empty()) {
        timeline = InputTimeline::load(headless.inputFile, &error);
        if (!timeline) {
            Log::error("input", error);
            return 1;
        }
    }

    // A recorded timeline says how its run was started; the command line wins.
    RunOptions o = run;
    double dt = headless.dt;
    std::vector<std::string> assignments = o.assignments;
    std::optional<nlohmann::json> startStatics;
    if (timeline) {
        const TimelineRun& rec = timeline->run();
        if (o.scene.empty()) o.scene = rec.scene;
        if (o.frames == 0 && o.seconds == 0) o.frames = rec.frames;
        // A recorded dt that is not positive is ignored, so it cannot reach the division that
        // turns seconds into frames.
        if (!headless.dtGiven && rec.dt > 0) dt = rec.dt;
        if (!o.seedGiven && rec.seed) o.seed = *rec.seed;
        // Skipped when a prefs path is given, because openNativeStore looks at memoryPrefs first
        // and would ignore the path.
        if (o.prefsPath.empty() && rec.memoryPrefs) o.memoryPrefs = true;
        assignments = rec.assignments;
        // These are joined, not replaced: recorded ones first, the command line's after them.
        assignments.insert(assignments.end(), o.assignments.begin(), o.assignments.end());
        // A recording starts from the process-wide state it was made in.
        if (!rec.statics.empty()) startStatics = nlohmann::json::parse(rec.statics, nullptr, false);
    }

    SessionSettings settings;
    settings.scene = o.scene;
    settings.seed = o.seed;
    // With a timeline, its screen size and touch setting are used even if the options name others.
    settings.screenWidth = timeline ? timeline->screenWidth() : headless.screenWidth;
    settings.screenHeight = timeline ? timeline->screenHeight() : headless.screenHeight;
    settings.touchScreen = timeline ? timeline->touchScreen() : (headless.driver && headless.driverTouchScreen);
    settings.assignments = assignments;
    settings.startStatics = startStatics;
    // Captures the merged options by reference, so a recorded memoryPrefs counts here; `o` is
    // declared before the session and outlives it.
    settings.store = [&o](std::string* notice) { return openNativeStore(o, notice); };

    int exitCode = 0;
    auto session = HeadlessSession::start(*content, settings, &error, &exitCode);
    if (!session) {
        if (exitCode == 2) Log::error("app", error); // bad scene data was logged where it was found
        return exitCode;
    }
    InputRecorder recorder;
    // The session's backend keeps plain pointers to the recorder and the timeline, so both must
    // live until the last step.
    if (!headless.recordFile.empty()) session->setRecorder(&recorder);
    if (timeline) session->setTimeline(&*timeline);
    if (headless.driver) session->setDriver(headless.driver);
    World& world = session->world();

    // Both bounded by the command line: at most a day at a thousand frames a second.
    std::uint64_t frames = o.frames;
    // Rounds up, so 1 s at 0.3 s a frame (3.33) gives 4 frames. The 1e-9 absorbs rounding noise: a
    // quotient of 120.0000000001 stays at 120 instead of becoming 121.
    if (frames == 0 && o.seconds > 0) frames = std::uint64_t(std::ceil(o.seconds / dt - 1e-9));
    if (frames == 0) frames = 1;
    for (std::uint64_t f = 0; f < frames; ++f) session->step(dt);

    if (!headless.screenshotFile.empty() && !writeScreenshot(world, session->input(), headless.screenshotFile))
        exitCode = 1;
    if (!headless.dumpFile.empty() && !writeWholeFile(headless.dumpFile, dumpWorldText(world))) {
        Log::error("dump", "cannot write " + headless.dumpFile);
        exitCode = 1;
    }
    const std::string hash = (headless.printHash || !headless.recordFile.empty()) ? stateHash(world) : std::string();
    if (headless.printHash) {
        std::printf("hash: %s\n", hash.c_str());
        std::fflush(stdout);
        // Without a recorded hash there is nothing to compare. With one, a replay run with another
        // seed or frame count is held to it too.
        const std::string& recorded = timeline ? timeline->run().hash : std::string();
        if (!recorded.empty() && recorded != hash) {
            Log::error("replay", headless.inputFile + ": the run ended in state " + hash + ", its recording in " +
                                     recorded + ": the replay went another way");
            exitCode = 1;
        }
    }
    if (!headless.recordFile.empty()) {
        // Touch is read from the input after the run, since a timeline may have changed it.
        nlohmann::json doc =
            recorder.timeline(settings.screenWidth, settings.screenHeight, session->input().touchScreen());
        // The merged values are stored, not the command line's alone, so a recording made during a
        // replay carries the first recording's settings too.
        nlohmann::json rec;
        if (!o.scene.empty()) rec["scene"] = o.scene;
        rec["frames"] = frames;
        rec["dt"] = dt;
        rec["seed"] = o.seed;
        rec["set"] = assignments;
        if (o.memoryPrefs) rec["memoryPrefs"] = true;
        // The state captured at the start, not the present one, which the frames may have changed.
        rec["statics"] = session->startStatics();
        rec["hash"] = hash;
        doc["run"] = std::move(rec);
        if (!InputRecorder::writeFile(headless.recordFile, doc, &error)) {
            Log::error("record", error);
            exitCode = 1;
        }
    }
    return exitCode;
}

} // namespace lw
