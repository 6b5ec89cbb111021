/*
 * Plays the roster's missions through playMission and turns the results into a printed report and
 * an exit code of 0 or 1. validateLevels plays the list with the pilot and untouched in this
 * process, then hands the novice runs to runShared, which may fork workers and collect their
 * outcomes over pipes. soak plays the list round and round in one process and watches the live
 * heap. Both dump the static fields before the first mission and pass that dump to each run, so
 * that no mission starts from fields changed by the one before.
 */
#include "autopilot/LevelCheck.h"

#include "autopilot/EndlessCheck.h"
#include "autopilot/MissionRun.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/input/InputRecorder.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "progress/Roster.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANEWAY_ASAN_HEAP 1
#include <sanitizer/allocator_interface.h>
#endif
#endif
#if !defined(LANEWAY_ASAN_HEAP) && defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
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

// The place of a theme's mission in everyMission's list.
size_t placeOf(const std::vector<std::pair<int, int>>& missions, int theme, int mission) {
    // A pair that is not in the list gives missions.size(), one past the end, so a caller that
    // indexes with the result must ask for a listed mission.
    return size_t(std::find(missions.begin(), missions.end(), std::pair{theme, mission}) - missions.begin());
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
    // Run 42 gives soak00042-, which keeps apart the rounds of a soak that play the same mission;
    // run 0 leaves the prefix empty.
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
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory
    // is freed, which is why soak judges growth by liveHeapBytes instead.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return usage.ru_maxrss;
#endif
    return 0;
}

} // namespace

double liveHeapBytes() {
#if defined(LANEWAY_ASAN_HEAP)
    return double(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
    // glibc counts blocks it maps directly from the system apart from those in its arenas, so both
    // figures are added; leaving out hblkhd would hide large allocations.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
#else
    return 0.0;
#endif
}

namespace {

// More than this per mission, kept from one mission to the next, fails the
// soak: far below any real leak (a log of every sound kept 500 KB a mission)
// and far above the noise of caches filling up.
constexpr double kMaxGrowthPerMission = 16.0 * 1024.0;
// The heap is compared between the mean of the second round of missions (the
// first fills the caches) and the mean of the last round.
constexpr int kGrowthWindow = 15;

void printErrors(const MissionResult& r) {
    for (const std::string& e : r.errors)
        std::printf("    theme %d mission %d: %s\n", r.theme, r.mission, e.c_str());
}

// One novice run, as a worker process hands it back.
struct NoviceOutcome {
    // The struct crosses the pipe as raw bytes, so it must stay free of strings, pointers and
    // other owning members. The task number travels with it because outcomes from several workers
    // do not arrive in task order; -1 marks one that was never filled in.
    std::int32_t task = -1;
    std::int32_t won = 0;
    std::int32_t stars = 0;
    float lostAt = 0;
};

// Plays tasks 0 .. count - 1 with `play`, shared among `jobs` worker processes
// where the system has them (each mission runs in a world of its own, and the
// process-wide state a mission changes stays in its worker). A worker that
// dies leaves its tasks out: the caller sees them missing.
std::vector<NoviceOutcome> runShared(int count, int jobs, const std::function<NoviceOutcome(int)>& play) {
    std::vector<NoviceOutcome> out;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
    if (jobs > 1 && count > 1) {
        // A forked child gets a copy of the stdio buffers, so text still waiting in them could be
        // printed twice.
        std::fflush(stdout);
        std::fflush(stderr);
        std::vector<std::pair<pid_t, int>> workers;
        for (int k = 0; k < jobs; ++k) {
            int fd[2];
            if (::pipe(fd) != 0) break;
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fd[0]);
                ::close(fd[1]);
                break;
            }
            if (pid == 0) {
                ::close(fd[0]);
                // Worker k takes every jobs-th task from k on: with 6 jobs, worker 2 plays 2, 8,
                // 14 and so on. The split needs no talk between processes and spreads neighbouring
                // tasks over the workers.
                for (int i = k; i < count; i += jobs) {
                    const NoviceOutcome o = play(i);
                    // An outcome is far smaller than a pipe's atomic write size, so it goes
                    // through whole. A failed write ends the worker and leaves its remaining tasks
                    // missing; _exit skips the exit handlers and stdio flush inherited from the
                    // parent.
                    if (::write(fd[1], &o, sizeof o) != ssize_t(sizeof o)) ::_exit(1);
                }
                ::_exit(0);
            }
            ::close(fd[1]);
            // Only the read end is kept. The parent's copy of the write end is closed before the
            // next fork, since an open copy here or in a later worker would keep read from seeing
            // the end of the data.
            workers.emplace_back(pid, fd[0]);
        }
        // All workers are needed because the split is fixed by jobs: with 5 of 6 started, tasks 5,
        // 11, 17 and so on would not be played.
        if (int(workers.size()) == jobs) {
            for (auto& [pid, fd] : workers) {
                // Workers are drained one after another; one whose pipe fills up waits in write
                // until its turn comes.
                NoviceOutcome o;
                while (::read(fd, &o, sizeof o) == ssize_t(sizeof o)) out.push_back(o);
                ::close(fd);
                int status = 0;
                ::waitpid(pid, &status, 0);
            }
            return out;
        }
        // Not every worker could be started: end those that were, and play here.
        for (auto& [pid, fd] : workers) {
            ::kill(pid, SIGTERM);
            ::close(fd);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
#endif
    (void)jobs;
    for (int i = 0; i < count; ++i) out.push_back(play(i));
    return out;
}

int defaultJobs() {
    const unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1 and
    // caps large machines at 6.
    return int(std::clamp(n, 1u, 6u));
}

std::string percent(int part, int whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

} // namespace

// Plays the three kinds of run, then prints the table, the novice's curve and the endless roads'
// check. Returns 0 only if the missions hold and validateEndless returns 0.
int validateLevels(const LevelCheckOptions& o) {
    auto content = openContent(o);
    if (!content || !prepareRecordDir(o)) return 1;
    // Taken before the first mission, while the fields are untouched by play; settings keeps a
    // pointer to it, so it must outlive the runs.
    const nlohmann::json statics = lw::StaticFields::dump();
    MissionRunSettings settings;
    settings.seed = o.seed;
    settings.dt = o.dt;
    settings.record = !o.recordDir.empty();
    settings.startStatics = &statics;

    const Roster& roster = Roster::of(content.get());
    const auto themeName = [&roster](int theme) { return roster.theme(theme) ? roster.theme(theme)->name.c_str() : "?"; };
    const std::vector<std::pair<int, int>> missions = everyMission(*content);
    const int missionCount = int(missions.size());
    std::vector<MissionResult> pilot, untouched;
    for (const auto& [theme, mission] : missions) {
            pilot.push_back(playMission(*content, theme, mission, settings));
            // Nobody at the screen: the same mission with no swipe at all.
            MissionRunSettings still = settings;
            still.record = false;
            still.hash = false;
            still.pilot.drives = false;
            untouched.push_back(playMission(*content, theme, mission, still));
        }

    // The novice: run k of every mission is played from seed k.
    const int runs = std::max(0, o.noviceRuns);
    // A task number packs mission and run as m * runs + run: with 50 runs, task 103 is mission
    // index 2, run 3. With no runs the count is 0, so the lambda and its division by runs are not
    // reached.
    const auto novice = runShared(missionCount * runs, o.jobs > 0 ? o.jobs : defaultJobs(), [&](int task) {
        const int m = task / runs, run = task % runs;
        MissionRunSettings n = settings;
        n.record = false;
        n.hash = false;
        // Run k has the same seeds in each mission, so win rates are compared over the same set of
        // seeds. With seed 1, run 3 gets world seed 4 and pilot seed 100006.
        n.seed = o.seed + std::uint32_t(run);
        n.pilot.novice.on = true;
        n.pilot.seed = o.seed * 100003u + std::uint32_t(run);
        const MissionResult r = playMission(*content, missions[size_t(m)].first, missions[size_t(m)].second, n);
        NoviceOutcome out;
        out.task = task;
        out.won = r.won && r.errors.empty();
        out.stars = r.stars;
        out.lostAt = r.lostAt;
        return out;
    });
    std::vector<int> noviceWins(missionCount, 0), noviceStars(missionCount, 0), noviceRuns(missionCount, 0);
    for (const NoviceOutcome& n : novice) {
        if (n.task < 0 || n.task >= missionCount * runs) continue;
        const size_t m = size_t(n.task / runs);
        // Counts the runs that came back, not those asked for, so a dead worker does not lower the
        // win rate; the gap is reported separately below.
        ++noviceRuns[m];
        noviceWins[m] += n.won;
        noviceStars[m] += n.stars;
    }

    std::printf("%-12s %-7s %-16s %-10s %5s %6s %7s %8s %7s %6s  %-10s %6s %6s  %s\n", "theme", "mission", "level",
                "result", "stars", "score", "bonuses", "duration", "goal", "swipes", "no input", "novice", "stars",
                "hash");
    int problems = 0, playsItself = 0;
    for (size_t i = 0; i < pilot.size(); ++i) {
        const MissionResult& r = pilot[i];
        const MissionResult& u = untouched[i];
        const std::string goal = r.goal > 0 ? std::to_string(r.reached) + "/" + std::to_string(r.goal) : "-";
        char still[24];
        if (u.won) std::snprintf(still, sizeof still, "won %d*", u.stars);
        else std::snprintf(still, sizeof still, "%s %.0fs", u.outcome == "lost" ? "lost" : "-", u.seconds);
        std::string wins = "-", stars = "-";
        if (runs > 0) {
            wins = percent(noviceWins[i], noviceRuns[i]);
            char mean[16];
            std::snprintf(mean, sizeof mean, "%.1f", noviceRuns[i] ? double(noviceStars[i]) / noviceRuns[i] : 0.0);
            stars = mean;
        }
        std::printf("%-12s %-7d %-16s %-10s %5d %6d %7d %7.1fs %7s %6d  %-10s %6s %6s  %s\n", themeName(r.theme),
                    r.mission, r.name.c_str(), r.outcome.c_str(), r.stars, r.score, r.bonuses, r.seconds, goal.c_str(),
                    r.swipes, still, wins.c_str(), stars.c_str(), r.hash.c_str());
        printErrors(r);
        // A goal of 0, as in theme 2, is met by any run, so there the win, the stars and the
        // errors decide.
        if (!r.won || r.stars < 3 || r.reached < r.goal || !r.errors.empty()) ++problems;
        if (!writeRecording(o, r)) ++problems;
        if (u.won && u.stars > 1) ++playsItself;
    }
    std::fflush(stdout);

    // The novice's curve, theme by theme.
    std::vector<std::string> curve;
    if (runs > 0)
        for (int theme = 1; theme <= int(roster.themes.size()); ++theme) {
            const int missionsPerTheme = roster.missionCount(theme);
            // Win rate in per cent over the runs that came back, 0 when none did: 45 wins of 50
            // give 90, which just passes the first mission's limit.
            const auto rate = [&](int mission) {
                const size_t m = placeOf(missions, theme, mission);
                return noviceRuns[m] ? 100.0 * noviceWins[m] / noviceRuns[m] : 0.0;
            };
            char line[160];
            if (rate(1) < noviceFirstMissionAtLeast) {
                std::snprintf(line, sizeof line, "%s mission 1: the novice wins %.0f%%, under %.0f%%", themeName(theme),
                              rate(1), noviceFirstMissionAtLeast);
                curve.push_back(line);
            }
            const double last = rate(missionsPerTheme);
            if (last < noviceLastMissionFrom || last > noviceLastMissionTo) {
                std::snprintf(line, sizeof line, "%s mission %d: the novice wins %.0f%%, outside %.0f%% to %.0f%%",
                              themeName(theme), missionsPerTheme, last, noviceLastMissionFrom, noviceLastMissionTo);
                curve.push_back(line);
            }
            // Comparing neighbours is enough to show that the rate does not rise anywhere in the
            // theme; equal rates pass.
            for (int mission = 2; mission <= missionsPerTheme; ++mission)
                if (rate(mission) > rate(mission - 1)) {
                    std::snprintf(line, sizeof line, "%s mission %d is easier for the novice than mission %d (%.0f%% > %.0f%%)",
                                  themeName(theme), mission, mission - 1, rate(mission), rate(mission - 1));
                    curve.push_back(line);
                }
            for (int mission = 1; mission <= missionsPerTheme; ++mission)
                if (noviceRuns[placeOf(missions, theme, mission)] != runs) {
                    std::snprintf(line, sizeof line, "%s mission %d: novice runs missing", themeName(theme), mission);
                    curve.push_back(line);
                }
        }

    if (problems)
        std::printf("%d of %d missions cannot be won with three stars and their goal\n", problems, missionCount);
    if (playsItself)
        std::printf("%d of %d missions are won with stars when nobody touches the screen\n", playsItself, missionCount);
    for (const std::string& line : curve) std::printf("%s\n", line.c_str());
    const bool missionsHold = !problems && !playsItself && curve.empty();
    if (missionsHold)
        std::printf("every mission won with three stars and its goal, none won with stars untouched%s\n",
                    runs > 0 ? ", the novice's win rate falling within each theme" : "");
    // The endless roads, after the missions.
    std::printf("\n");
    const int roads = validateEndless(o, 0.0);
    return missionsHold && roads == 0 ? 0 : 1;
}

// Returns 1 if a mission is lost, logs an error or cannot be recorded, or if the live heap grows
// too fast. The peak memory figures are printed but do not affect the result.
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
    std::vector<double> heap; // live heap after each mission
    for (int i = 0; i < missions; ++i) {
        const auto [theme, mission] = round[size_t(i) % round.size()];
        MissionRunSettings settings;
        // Each step has a seed of its own, so a mission that comes round again is not a repeat; a
        // failed run prints this seed.
        settings.seed = o.seed + std::uint32_t(i);
        settings.dt = o.dt;
        settings.record = !o.recordDir.empty();
        settings.startStatics = &statics;
        settings.pilot.extraSwipes = 0.5;
        // Seeded apart from the world: with seed 1, the step i = 41 has world seed 42 and pilot
        // seed 7960.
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
        heap.push_back(liveHeapBytes());
    }
    const long endKb = peakResidentKb();
    std::printf("soak: %d missions, %d won, %d failed, %d extra swipes\n", missions, wins, failures, extras);
    std::printf("peak resident memory: %.1f MB at the start, %.1f MB after one round of %d, %.1f MB at the end\n",
                double(startKb) / 1024.0, double(afterCycleKb ? afterCycleKb : endKb) / 1024.0,
                int(round.size()), double(endKb) / 1024.0);
    bool grows = false;
    // Three windows are needed so that the warm-up, early and late windows do not overlap. The
    // size test also keeps heap.back() from running on an empty list, and a reading of 0 means the
    // heap cannot be measured here.
    if (missions >= 3 * kGrowthWindow && heap.back() > 0.0) {
        auto mean = [&](int from) {
            double sum = 0.0;
            for (int i = from; i < from + kGrowthWindow; ++i) sum += heap[size_t(i)];
            return sum / kGrowthWindow;
        };
        const int last = missions - kGrowthWindow;
        const double early = mean(kGrowthWindow), late = mean(last);
        // The divisor is the distance between the starts of the two windows. For 60 missions,
        // early covers missions 16-30 and late 46-60, 30 apart, so a rise of 600 KB is 20 KB per
        // mission and fails. With the minimum of 45 missions the divisor is 15, so it cannot be 0.
        const double perMission = (late - early) / double(last - kGrowthWindow);
        grows = perMission > kMaxGrowthPerMission;
        std::printf("live heap: %.1f MB over missions %d-%d, %.1f MB over missions %d-%d: %+.1f KB per mission (at most "
                    "%.0f KB)%s\n",
                    early / 1048576.0, kGrowthWindow + 1, 2 * kGrowthWindow, late / 1048576.0, last + 1, missions,
                    perMission / 1024.0, kMaxGrowthPerMission / 1024.0, grows ? ": memory grows with every mission" : "");
    } else {
        std::printf("live heap: %.1f MB at the end (%d missions are too few to measure its growth; %d are needed)\n",
                    heap.empty() ? 0.0 : heap.back() / 1048576.0, missions, 3 * kGrowthWindow);
    }
    std::fflush(stdout);
    return failures || grows ? 1 : 0;
}
