// Laneway's entry point. `--headless` runs the frame loop without a window
// (tests, replays, level checks); otherwise the game opens in its window.
#include "autopilot/Autopilot.h"
#include "autopilot/LevelCheck.h"
#include "platform/core/World.h"
#include "platform/input/InputBuilder.h"
#include "platform/backends/headless/HeadlessApp.h"
#include "platform/core/Log.h"
#ifdef LANEWAY_HAS_DESKTOP
#include "platform/backends/desktop/DesktopApp.h"
#endif
#if defined(LANEWAY_HAS_DESKTOP) && defined(LANEWAY_HAS_GL)
#include "platform/backends/gl/GlRenderer.h"
#endif
#ifdef LANEWAY_HAS_OPENAL
#include "platform/audio/AudioBackend.h"
#include "platform/backends/openal/OpenALAudioBackend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string findContent(const char* argv0) {
    if (const char* env = std::getenv("LANEWAY_CONTENT"); env && *env) return env;
    std::error_code ec;
    const auto exeDir = std::filesystem::absolute(argv0, ec).parent_path();
    for (const auto& candidate : {exeDir / "content", exeDir.parent_path() / "content"})
        if (std::filesystem::exists(candidate / "build.json", ec)) return candidate.string();
#ifdef LANEWAY_CONTENT_DIR
    return LANEWAY_CONTENT_DIR;
#else
    return "content";
#endif
}

void usage() {
    std::puts(
        "usage: laneway [--headless] [--scene NAME] [--frames N | --seconds S] [--dt 1/60]\n"
        "               [--seed N] [--prefs PATH | --memory-prefs] [--input FILE] [--dump FILE]\n"
        "               [--screenshot FILE] [--screen WxH] [--content DIR] [--set FIELD=VALUE]... [--quiet]\n"
        "               [--record FILE] [--hash] [--autopilot [--novice K]]\n"
        "       laneway --headless --validate-levels [--record DIR] [--novice-runs N] [--jobs N]\n"
        "                                        every mission: autopilot, untouched, N novice runs\n"
        "       laneway --headless --soak N [--seed S]                 N missions with the autopilot and extra swipes\n"
        "       laneway --export-sounds DIR     write every synthesized sound as a WAV file");
}

} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0 || std::strcmp(argv[i], "--export-sounds") == 0) headless = true;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        }
    }
    // The game's own commands; everything else goes to the engine's runner.
    bool validate = false, autopilot = false;
    long soakMissions = -1, noviceRuns = 50, jobs = 0, novice = -1;
    std::vector<char*> rest;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--validate-levels") == 0) {
            validate = true;
        } else if (std::strcmp(argv[i], "--autopilot") == 0) {
            autopilot = true;
        } else if (std::strcmp(argv[i], "--novice-runs") == 0 || std::strcmp(argv[i], "--jobs") == 0 ||
                   std::strcmp(argv[i], "--novice") == 0) {
            const bool jobCount = std::strcmp(argv[i], "--jobs") == 0;
            char* end = nullptr;
            const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
            if (i + 1 >= argc || *end || n < (jobCount ? 1 : 0) || n > 10000) {
                std::fprintf(stderr, "laneway: %s: expected a number, %d or more\n", argv[i], jobCount ? 1 : 0);
                return 2;
            }
            (jobCount ? jobs : std::strcmp(argv[i], "--novice") == 0 ? novice : noviceRuns) = n;
            ++i;
        } else if (std::strcmp(argv[i], "--soak") == 0) {
            char* end = nullptr;
            soakMissions = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
            if (i + 1 >= argc || *end || soakMissions < 1 || soakMissions > 1000000) {
                std::fprintf(stderr, "laneway: --soak: expected a number of missions, 1 or more\n");
                return 2;
            }
            ++i;
        } else {
            rest.push_back(argv[i]);
        }
    }
    std::string error;
    auto options = lw::parseHeadlessArgs(int(rest.size()), rest.data(), &error);
    if (!options) {
        std::fprintf(stderr, "laneway: %s\n", error.c_str());
        usage();
        return 2;
    }
    if (options->contentDir.empty()) options->contentDir = findContent(argv[0]);
    if (validate || soakMissions > 0) {
        LevelCheckOptions check;
        check.contentDir = options->contentDir;
        check.seed = options->seed;
        check.dt = options->dt;
        check.recordDir = options->recordFile;
        check.noviceRuns = int(noviceRuns);
        check.jobs = int(jobs);
        return validate ? validateLevels(check) : soak(check, int(soakMissions));
    }
    std::shared_ptr<Autopilot> pilot;
    if (autopilot) {
        Autopilot::Settings ps;
        if (novice >= 0) {
            // The level check's novice run K: --autopilot --novice K --seed K+1.
            ps.novice.on = true;
            ps.seed = 100003u + std::uint32_t(novice);
        }
        pilot = std::make_shared<Autopilot>(ps);
        options->driver = [pilot](lw::World& w, lw::InputBuilder& in, uint64_t f) { pilot->drive(w, in, f); };
    }
    if (!headless) {
#ifdef LANEWAY_HAS_DESKTOP
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((x11 && *x11) || (wayland && *wayland)) {
#ifdef LANEWAY_HAS_OPENAL
            lw::AudioBackend::install(std::make_unique<lw::OpenALAudioBackend>());
#endif
#ifdef LANEWAY_HAS_GL
            lw::GlRenderer renderer;
            const int code = lw::runDesktop(
                *options, [&renderer](lw::World& world, int w, int h) { renderer.render(world, w, h); });
            // The window and its context are gone by now: forget the GL objects without touching GL.
            renderer.invalidate();
#else
            const int code = lw::runDesktop(*options);
#endif
            if (code != lw::kNoDisplayExitCode) return code;
        }
#endif
        lw::Log::info("app", "no game window here; running the headless loop instead");
        if (options->frames == 0 && options->seconds == 0) options->seconds = 3;
    }
    return lw::runHeadless(*options);
}
