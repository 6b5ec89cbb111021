#include "platform/backends/headless/HeadlessApp.h"

#include "platform/core/Content.h"
#include "platform/core/Dump.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavExport.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputBuilder.h"
#include "platform/input/InputTimeline.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/backends/native/SqlitePrefStore.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/StateHash.h"
#include "platform/input/InputRecorder.h"
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#include "platform/backends/egl/OffscreenScreenshot.h"
#include "platform/backends/gl/GlRenderer.h"
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace lw {

std::optional<double> parseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const size_t slash = text.find('/');
    if (slash != std::string::npos) {
        const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
        const double num = std::strtod(a.c_str(), &end);
        if (a.empty() || *end) return std::nullopt;
        const double den = std::strtod(b.c_str(), &end);
        if (b.empty() || *end || den == 0) return std::nullopt;
        return num / den;
    }
    const double v = std::strtod(text.c_str(), &end);
    if (*end) return std::nullopt;
    return v;
}

namespace {
bool parseUnsigned(const std::string& s, uint64_t* out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end) return false;
    *out = v;
    return true;
}
} // namespace

std::optional<HeadlessOptions> parseHeadlessArgs(int argc, char** argv, std::string* error) {
    HeadlessOptions o;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = a + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            continue;
        } else if (a == "--scene") {
            if (!value(&o.scene)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(&v)) return std::nullopt;
            if (!parseUnsigned(v, &o.frames)) {
                *error = "--frames: expected a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(&v)) return std::nullopt;
            auto s = parseSeconds(v);
            if (!s || *s < 0) {
                *error = "--seconds: expected a number of seconds, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = *s;
        } else if (a == "--dt") {
            if (!value(&v)) return std::nullopt;
            auto s = parseSeconds(v);
            if (!s || !(*s > 0) || *s > 1) {
                *error = "--dt: expected a frame time such as 1/60, got \"" + v + "\"";
                return std::nullopt;
            }
            o.dt = *s;
            o.dtGiven = true;
        } else if (a == "--seed") {
            if (!value(&v)) return std::nullopt;
            uint64_t seed;
            if (!parseUnsigned(v, &seed) || seed > 0xffffffffull) {
                *error = "--seed: expected a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = uint32_t(seed);
            o.seedGiven = true;
        } else if (a == "--prefs") {
            if (!value(&o.prefsPath)) return std::nullopt;
        } else if (a == "--memory-prefs") {
            o.memoryPrefs = true;
        } else if (a == "--input") {
            if (!value(&o.inputFile)) return std::nullopt;
        } else if (a == "--dump") {
            if (!value(&o.dumpFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(&o.screenshotFile)) return std::nullopt;
        } else if (a == "--screen") {
            if (!value(&v)) return std::nullopt;
            int w = 0, h = 0;
            char extra = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                *error = "--screen: expected WIDTHxHEIGHT in pixels such as 1080x1920, got \"" + v + "\"";
                return std::nullopt;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--export-sounds") {
            if (!value(&o.exportSoundsDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(&o.contentDir)) return std::nullopt;
        } else if (a == "--set") {
            if (!value(&v)) return std::nullopt;
            o.assignments.push_back(v);
        } else if (a == "--record") {
            if (!value(&o.recordFile)) return std::nullopt;
        } else if (a == "--hash") {
            o.printHash = true;
        } else if (a == "--quiet") {
            Log::setQuiet(true);
        } else {
            *error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

void installNativePrefs(const HeadlessOptions& o) {
    std::string notice;
    if (o.memoryPrefs)
        Prefs::install(std::make_unique<MemoryPrefStore>());
    else
        Prefs::install(SqlitePrefStore::open(o.prefsPath.empty() ? defaultPrefsPath() : o.prefsPath, &notice));
    if (!notice.empty()) Log::warning("prefs", notice);
    Prefs::setNotice(notice);
}

int runHeadless(const HeadlessOptions& options) {
    std::string error;
    auto content = Content::open(options.contentDir, &error);
    if (!content) {
        Log::error("content", error);
        return 1;
    }

    if (!options.exportSoundsDir.empty()) {
        if (!exportAllSounds(*content, options.exportSoundsDir, &error)) {
            Log::error("audio", error);
            return 1;
        }
        Log::info("audio", "sounds written to " + options.exportSoundsDir);
        return 0;
    }
    // Every clip is made now, at start-up, rather than on first use mid-game.
    ClipLibrary::shared().loadAll(*content);

    std::optional<InputTimeline> timeline;
    if (!options.inputFile.empty()) {
        timeline = InputTimeline::load(options.inputFile, &error);
        if (!timeline) {
            Log::error("input", error);
            return 1;
        }
    }

    // A recorded timeline says how its run was started; the command line wins.
    HeadlessOptions o = options;
    std::vector<std::string> assignments = o.assignments;
    if (timeline) {
        const TimelineRun& run = timeline->run();
        if (o.scene.empty()) o.scene = run.scene;
        if (o.frames == 0 && o.seconds == 0) o.frames = run.frames;
        if (!o.dtGiven && run.dt > 0) o.dt = run.dt;
        if (!o.seedGiven && run.seed) o.seed = *run.seed;
        if (o.prefsPath.empty() && run.memoryPrefs) o.memoryPrefs = true;
        assignments = run.assignments;
        assignments.insert(assignments.end(), o.assignments.begin(), o.assignments.end());
    }

    // A recording starts from the process-wide state it was made in.
    if (timeline && !timeline->run().statics.empty())
        StaticFields::restore(nlohmann::json::parse(timeline->run().statics, nullptr, false));
    const nlohmann::json startStatics = StaticFields::dump();

    installNativePrefs(o);

    int exitCode = 0;
    {
        SessionSettings settings;
        settings.scene = o.scene;
        settings.seed = o.seed;
        settings.screenWidth = timeline ? timeline->screenWidth() : o.screenWidth;
        settings.screenHeight = timeline ? timeline->screenHeight() : o.screenHeight;
        settings.touchScreen = timeline ? timeline->touchScreen() : (o.driver && o.driverTouchScreen);
        settings.assignments = assignments;
        auto session = HeadlessSession::start(*content, settings, &error, &exitCode);
        if (!session) {
            if (exitCode == 2) Log::error("app", error);
            Prefs::install(nullptr);
            return exitCode;
        }
        InputRecorder recorder;
        if (!o.recordFile.empty()) session->setRecorder(&recorder);
        if (timeline) session->setTimeline(&*timeline);
        if (o.driver) session->setDriver(o.driver);
        World& world = session->world();
        InputBuilder& input = session->input();

        uint64_t frames = o.frames;
        if (frames == 0 && o.seconds > 0) frames = uint64_t(std::ceil(o.seconds / o.dt - 1e-9));
        if (frames == 0) frames = 1;
        for (uint64_t f = 0; f < frames; ++f) session->step(o.dt);

        if (!o.screenshotFile.empty()) {
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
            // The run's last frame, drawn offscreen at the run's screen size.
            std::string shotError;
            bool drawn = false;
            const bool written = renderOffscreenPng(
                input.screenWidth(), input.screenHeight(),
                [&](int w, int h) {
                    GlRenderer renderer; // lives and dies with the offscreen context
                    drawn = renderer.render(world, w, h);
                },
                o.screenshotFile, &shotError);
            if (!written) {
                Log::error("render", "--screenshot: " + shotError);
                exitCode = 1;
            } else if (!drawn) {
                Log::error("render", "--screenshot: the renderer could not draw; the picture shows the background only");
                exitCode = 1;
            }
#else
            Log::error("render", "--screenshot: this build has no renderer yet; no picture written");
            exitCode = 1;
#endif
        }
        if (!o.dumpFile.empty()) {
            std::ofstream out(o.dumpFile, std::ios::binary | std::ios::trunc);
            out << dumpWorldText(world);
            if (!out) {
                Log::error("dump", "cannot write " + o.dumpFile);
                exitCode = 1;
            }
        }
        const std::string hash = (o.printHash || !o.recordFile.empty()) ? stateHash(world) : std::string();
        if (o.printHash) {
            std::printf("hash: %s\n", hash.c_str());
            std::fflush(stdout);
            const std::string& recorded = timeline ? timeline->run().hash : std::string();
            if (!recorded.empty() && recorded != hash) {
                Log::error("replay", o.inputFile + ": the run ended in state " + hash + ", its recording in " +
                                         recorded + ": the replay went another way");
                exitCode = 1;
            }
        }
        if (!o.recordFile.empty()) {
            nlohmann::json doc = recorder.timeline(settings.screenWidth, settings.screenHeight, input.touchScreen());
            nlohmann::json run;
            if (!o.scene.empty()) run["scene"] = o.scene;
            run["frames"] = frames;
            run["dt"] = o.dt;
            run["seed"] = o.seed;
            run["set"] = assignments;
            if (o.memoryPrefs) run["memoryPrefs"] = true;
            run["statics"] = startStatics;
            run["hash"] = hash;
            doc["run"] = std::move(run);
            if (!InputRecorder::writeFile(o.recordFile, doc, &error)) {
                Log::error("record", error);
                exitCode = 1;
            }
        }
    }
    Prefs::install(nullptr);
    return exitCode;
}


} // namespace lw
