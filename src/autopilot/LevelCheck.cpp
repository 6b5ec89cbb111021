#include "autopilot/LevelCheck.h"

#include "autopilot/MissionRun.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/InputRecorder.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "progress/Roster.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

// Every mission of the roster as (theme, mission), theme by theme.
std::vector<std::pair<int, int>> everyMission(const lw::Content& content) {
    const Roster& roster = Roster::of(&content);
    std::vector<std::pair<int, int>> missions;
    for (int theme = 1; theme <= int(roster.themes.size()); ++theme)
        for (int mission = 1; mission <= roster.missionCount(theme); ++mission) missions.emplace_back(theme, mission);
    return missions;
}

const char* themeName(const lw::Content& content, int theme) {
    const RosterTheme* t = Roster::of(&content).theme(theme);
    return t ? t->name.c_str() : "?";
}

std::unique_ptr<lw::Content> openContent(const LevelCheckOptions& o) {
    std::string error;
    auto content = lw::Content::open(o.contentDir, &error);
    if (!content) {
        lw::Log::error("content", error);
        return nullptr;
    }
    lw::ClipLibrary::shared().loadAll(*content);
    return content;
}

bool prepareRecordDir(const LevelCheckOptions& o) {
    if (o.recordDir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(o.recordDir, ec);
    if (ec) {
        lw::Log::error("record", "cannot make the folder " + o.recordDir + ": " + ec.message());
        return false;
    }
    return true;
}

// `run`: the soak's mission number (recordings of a soak are kept apart), 0 for none.
bool writeRecording(const LevelCheckOptions& o, const MissionResult& r, int run = 0) {
    if (o.recordDir.empty()) return true;
    char prefix[24] = "";
    if (run > 0) std::snprintf(prefix, sizeof prefix, "soak%05d-", run);
    const std::string path =
        (std::filesystem::path(o.recordDir) /
         (prefix + ("theme" + std::to_string(r.theme) + "-mission" + std::to_string(r.mission) + ".json")))
            .string();
    std::string error;
    if (!lw::InputRecorder::writeFile(path, r.recording, &error)) {
        lw::Log::error("record", error);
        return false;
    }
    return true;
}

// Peak resident memory of the process so far, in kilobytes (0 where unknown).
long peakResidentKb() {
#if defined(__linux__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_maxrss;
#endif
    return 0;
}

void printErrors(const MissionResult& r) {
    for (const std::string& e : r.errors)
        std::printf("    theme %d mission %d: %s\n", r.theme, r.mission, e.c_str());
}

} // namespace

int validateLevels(const LevelCheckOptions& o) {
    auto content = openContent(o);
    if (!content || !prepareRecordDir(o)) return 1;
    const nlohmann::json statics = lw::StaticFields::dump();
    MissionRunSettings settings;
    settings.seed = o.seed;
    settings.dt = o.dt;
    settings.record = !o.recordDir.empty();
    settings.startStatics = &statics;

    std::printf("%-12s %-7s %-16s %-10s %5s %6s %7s %8s %7s %6s  %s\n", "theme", "mission", "level", "result", "stars",
                "score", "bonuses", "duration", "goal", "swipes", "hash");
    int problems = 0;
    const std::vector<std::pair<int, int>> missions = everyMission(*content);
    for (const auto& [theme, mission] : missions) {
            const MissionResult r = playMission(*content, theme, mission, settings);
            const std::string goal = r.goal > 0 ? std::to_string(r.reached) + "/" + std::to_string(r.goal) : "-";
            std::printf("%-12s %-7d %-16s %-10s %5d %6d %7d %7.1fs %7s %6d  %s\n", themeName(*content, theme), mission,
                        r.name.c_str(), r.outcome.c_str(), r.stars, r.score, r.bonuses, r.seconds, goal.c_str(),
                        r.swipes, r.hash.c_str());
            printErrors(r);
            if (!r.won || r.stars < 3 || r.reached < r.goal || !r.errors.empty()) ++problems;
            if (!writeRecording(o, r)) ++problems;
        }
    std::fflush(stdout);
    if (problems) {
        std::printf("%d of %d missions cannot be won with three stars and their goal\n", problems,
                    int(missions.size()));
        return 1;
    }
    std::printf("every mission won with three stars and its goal\n");
    return 0;
}

int soak(const LevelCheckOptions& o, int missions) {
    auto content = openContent(o);
    if (!content || !prepareRecordDir(o)) return 1;
    const nlohmann::json statics = lw::StaticFields::dump();
    const long startKb = peakResidentKb();
    long afterCycleKb = 0;
    int wins = 0, failures = 0, extras = 0;
    const std::vector<std::pair<int, int>> round = everyMission(*content);
    if (round.empty()) {
        std::printf("soak: the roster has no missions\n");
        return 1;
    }
    for (int i = 0; i < missions; ++i) {
        const auto [theme, mission] = round[size_t(i) % round.size()];
        MissionRunSettings settings;
        settings.seed = o.seed + std::uint32_t(i);
        settings.dt = o.dt;
        settings.record = !o.recordDir.empty();
        settings.startStatics = &statics;
        settings.pilot.extraSwipes = 0.5;
        settings.pilot.seed = o.seed * 7919u + std::uint32_t(i);
        const MissionResult r = playMission(*content, theme, mission, settings);
        extras += r.extraSwipes;
        if (r.won && r.errors.empty()) {
            ++wins;
        } else {
            ++failures;
            std::printf("mission %d (theme %d mission %d, seed %u): %s\n", i + 1, theme, mission, settings.seed,
                        r.outcome.c_str());
            printErrors(r);
        }
        if (!writeRecording(o, r, i + 1)) ++failures;
        if (size_t(i) + 1 == round.size()) afterCycleKb = peakResidentKb();
    }
    const long endKb = peakResidentKb();
    std::printf("soak: %d missions, %d won, %d failed, %d extra swipes\n", missions, wins, failures, extras);
    std::printf("peak resident memory: %.1f MB at the start, %.1f MB after one round of %d, %.1f MB at the end\n",
                double(startKb) / 1024.0, double(afterCycleKb ? afterCycleKb : endKb) / 1024.0,
                int(round.size()), double(endKb) / 1024.0);
    std::fflush(stdout);
    return failures ? 1 : 0;
}
