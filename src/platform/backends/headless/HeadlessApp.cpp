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
        } else if (a == "--seed") {
            if (!value(&v)) return std::nullopt;
            uint64_t seed;
            if (!parseUnsigned(v, &seed) || seed > 0xffffffffull) {
                *error = "--seed: expected a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = uint32_t(seed);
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
        } else if (a == "--quiet") {
            Log::setQuiet(true);
        } else {
            *error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

int runHeadless(const HeadlessOptions& o) {
    std::string error;
    auto content = Content::open(o.contentDir, &error);
    if (!content) {
        Log::error("content", error);
        return 1;
    }

    if (!o.exportSoundsDir.empty()) {
        if (!exportAllSounds(*content, o.exportSoundsDir, &error)) {
            Log::error("audio", error);
            return 1;
        }
        Log::info("audio", "sounds written to " + o.exportSoundsDir);
        return 0;
    }
    // Every clip is made now, at start-up, rather than on first use mid-game.
    ClipLibrary::shared().loadAll(*content);

    std::string notice;
    if (o.memoryPrefs)
        Prefs::install(std::make_unique<MemoryPrefStore>());
    else
        Prefs::install(SqlitePrefStore::open(o.prefsPath.empty() ? defaultPrefsPath() : o.prefsPath, &notice));
    if (!notice.empty()) Log::warning("prefs", notice);

    std::optional<InputTimeline> timeline;
    if (!o.inputFile.empty()) {
        timeline = InputTimeline::load(o.inputFile, &error);
        if (!timeline) {
            Log::error("input", error);
            return 1;
        }
    }

    int exitCode = 0;
    {
        World world(content.get(), o.seed);
        // The screen size is known before the first scene's hooks run.
        InputBuilder input;
        if (timeline)
            input.setScreenSize(timeline->screenWidth(), timeline->screenHeight());
        else
            input.setScreenSize(o.screenWidth, o.screenHeight);
        Input::setState(input.snapshot()); // no events fed yet: only the screen

        const std::string scene = o.scene.empty() ? content->buildList().front() : o.scene;
        if (!world.loadSceneNow(scene, &error)) {
            Prefs::install(nullptr);
            return 1;
        }
        // After the scene's create and enable hooks (which may load stored
        // progress), before its first frame.
        for (const std::string& assignment : o.assignments)
            if (!StaticFields::set(assignment, &error)) {
                Log::error("app", error);
                Prefs::install(nullptr);
                return 2;
            }
        uint64_t frames = o.frames;
        if (frames == 0 && o.seconds > 0) frames = uint64_t(std::ceil(o.seconds / o.dt - 1e-9));
        if (frames == 0) frames = 1;
        for (uint64_t f = 0; f < frames; ++f) {
            if (timeline) timeline->feed(input, f, double(f) * o.dt);
            const InputState state = input.snapshot();
            world.frame(float(o.dt), &state);
        }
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
    }
    Prefs::install(nullptr);
    return exitCode;
}

} // namespace lw
