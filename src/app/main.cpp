// Laneway's entry point. `--headless` runs the frame loop without a window
// (tests, replays, level checks); otherwise the game opens in its window.
#include "autopilot/Autopilot.h"
#include "autopilot/EndlessCheck.h"
#include "autopilot/LevelCheck.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/LinkShare.h"
#include "platform/backends/headless/HeadlessApp.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputBuilder.h"
#include "progress/DailyRoad.h"
#include "progress/ChallengeLink.h"
#include "progress/DailyRoad.h"
#include "progress/UnlockSetter.h"
#ifdef LANEWAY_HAS_DESKTOP
#include "platform/backends/desktop/DesktopApp.h"
#endif
#if defined(LANEWAY_HAS_DESKTOP) && defined(LANEWAY_HAS_GL)
#include "platform/backends/gl/GlRenderer.h"
#endif

#include <cstdio>
#include <cstdlib>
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
        "               [--record FILE] [--hash] [--autopilot [--novice K]] [--challenge LINK]\n"
        "       laneway --headless --validate-levels [--record DIR] [--novice-runs N] [--jobs N]\n"
        "                                        every mission: autopilot, untouched, N novice runs\n"
        "       laneway --headless --validate-endless [--seconds S]  each theme's endless road driven by the autopilot\n"
        "       laneway --headless --soak N [--seed S]                 N missions with the autopilot and extra swipes\n"
        "       laneway --export-sounds DIR     write every synthesized sound as a WAV file");
}

// A --challenge value is a link as the game makes it: printable, no spaces,
// with a "#c=" fragment (or the fragment alone), and of a link's size. Whether
// what it carries reads is the game's business, not the command line's.
bool linkShaped(std::string_view v) {
    if (v.empty() || v.size() > ChallengeLink::maxPayloadChars + 2048) return false;
    for (const char c : v)
        if (c <= ' ' || c > '~') return false;
    return v.find("#c=") != std::string_view::npos || v.starts_with("c=");
}

int badArguments(const std::string& error) {
    std::fprintf(stderr, "laneway: %s\n", error.c_str());
    usage();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            usage();
            return 0;
        }
    // The game's own commands; everything else goes to the engine's runner.
    bool validate = false, validateRoads = false, autopilot = false;
    std::uint64_t soakMissions = 0, noviceRuns = 50, jobs = 0;
    std::optional<std::uint64_t> novice;
    std::optional<std::string> challenge;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--validate-levels") {
            validate = true;
        } else if (a == "--validate-endless") {
            validateRoads = true;
        } else if (a == "--autopilot") {
            autopilot = true;
        } else if (a == "--novice-runs" || a == "--jobs" || a == "--novice") {
            const bool jobCount = a == "--jobs";
            const auto n = i + 1 < argc ? lw::CommandLine::wholeNumber(argv[i + 1], jobCount ? 1 : 0, 10000) : std::nullopt;
            if (!n) return badArguments(std::string(a) + ": expected a number from " + (jobCount ? "1" : "0") + " to 10000");
            if (jobCount) jobs = *n;
            else if (a == "--novice") novice = *n;
            else noviceRuns = *n;
            ++i;
        } else if (a == "--challenge") {
            if (i + 1 >= argc || !linkShaped(argv[i + 1]))
                return badArguments("--challenge: expected a challenge link (an address with #c=... or c=...)");
            challenge = argv[++i];
        } else if (a == "--soak") {
            const auto n = i + 1 < argc ? lw::CommandLine::wholeNumber(argv[i + 1], 1, 1000000) : std::nullopt;
            if (!n) return badArguments("--soak: expected a number of missions from 1 to 1000000");
            soakMissions = *n;
            ++i;
        } else {
            rest.emplace_back(a);
        }
    }
    std::string error;
    auto line = lw::CommandLine::parse(rest, &error);
    if (!line) return badArguments(error);
    lw::RunOptions& run = line->run;
    lw::HeadlessOptions& headless = line->headless;
    if (run.quiet) lw::Log::setQuiet(true);
    if (run.contentDir.empty()) run.contentDir = findContent(argv[0]);
    if (validate || validateRoads || soakMissions > 0) {
        LevelCheckOptions check;
        check.contentDir = run.contentDir;
        check.seed = run.seed;
        check.dt = headless.dt;
        check.recordDir = headless.recordFile;
        check.noviceRuns = int(noviceRuns);
        check.jobs = int(jobs);
        if (validateRoads) return validateEndless(check, run.seconds);
        return validate ? validateLevels(check) : soak(check, int(soakMissions));
    }

    // Whichever scene comes first plays on the stored progress, as the
    // start-up scene's loader would have read it.
    lw::App::addStartHook(&UnlockSetter::LoadRecord);
    // A challenge link waits for the menu, which opens its road or says what is wrong with it.
    if (challenge) {
        lw::LinkShare::setOpeningLink(*challenge);
        lw::App::addStartHook([] { ChallengeLink::receive(lw::LinkShare::takeOpeningFragment(), DailyRoad::today()); });
    }

    std::shared_ptr<Autopilot> pilot;
    if (autopilot) {
        Autopilot::Settings ps;
        if (novice) {
            // The level check's novice run K: --autopilot --novice K --seed K+1.
            ps.novice.on = true;
            ps.seed = 100003u + std::uint32_t(*novice);
        }
        pilot = std::make_shared<Autopilot>(ps);
        headless.driver = [pilot](lw::World& w, lw::InputBuilder& in, uint64_t f) { pilot->drive(w, in, f); };
    }
    if (!line->headlessMode) {
#ifdef LANEWAY_HAS_DESKTOP
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((x11 && *x11) || (wayland && *wayland)) {
            for (const std::string& name : line->headlessOnly)
                lw::Log::warning("desktop", name + " works with --headless only; ignored in the window");
#ifdef LANEWAY_HAS_GL
            lw::GlRenderer renderer;
            const int code = lw::runDesktop(
                run, [&renderer](lw::World& world, int w, int h) { renderer.render(world, w, h); });
            // The window and its context are gone by now: forget the GL objects without touching GL.
            renderer.invalidate();
#else
            const int code = lw::runDesktop(run);
#endif
            if (code != lw::kNoDisplayExitCode) return code;
        }
#endif
        lw::Log::info("app", "no game window here; running the headless loop instead");
        if (run.frames == 0 && run.seconds == 0) run.seconds = 3;
    }
    // A headless run never reads the wall clock: the daily road it plays (and
    // the calendar it shows) is that of a fixed day unless --set dailyDay= says
    // otherwise, so the same arguments give the same run on any date.
    DailyRoad::setClock([] { return std::int64_t(DailyRoad::headlessDay) * 86400; });
    return lw::runHeadless(run, headless);
}
