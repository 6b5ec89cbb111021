/*
 * Drives the endless road of each theme with the autopilot in a headless session and checks that
 * its object and draw-call peaks stay flat and its heap under a limit. For each theme,
 * validateEndless starts a drawn worker run, plays the counted run here through driveEndless, then
 * takes the worker's draw-call peaks if both state hashes agree. The peaks are kept per time
 * window; flatness compares the first window after the road settled with the last, within margins
 * counted from the road's templates. driveEndless swaps the process-wide log sink, preferences and
 * statics, so two runs must not overlap in one process.
 */
#include "autopilot/EndlessCheck.h"

#include "autopilot/Autopilot.h"
#include "driving/EndlessRoad.h"
#include "driving/EndlessRun.h"
#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/SceneDesc.h"
#include "platform/core/StateHash.h"
#include "platform/core/StaticFields.h"
#include "platform/input/InputRecorder.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#include "platform/backends/egl/EglOffscreenContext.h"
#include "platform/backends/gl/GlRenderer.h"
// Defined only with both GL and EGL at hand. Without it nothing is rendered and no window gets a
// draw-call peak from driveEndless.
#define LANEWAY_ENDLESS_DRAWS 1
#endif

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/wait.h>
#include <unistd.h>
// Where this is not defined, startDrawnRun returns a pid of -1 and the caller asks the counted run
// to draw for itself.
#define LANEWAY_ENDLESS_FORK 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

namespace {

constexpr const char* drivingScene = "GameScene1";
// Frames played after the run ended: the fail page is open by then.
constexpr std::uint64_t framesAfterEnd = 120;
#ifdef LANEWAY_ENDLESS_DRAWS
// The drawn frames' size: the reference page's shape at half its size (what
// is culled depends on the shape, not on the pixels).
constexpr int drawWidth = 400, drawHeight = 640;
#endif
// Indexed by theme - 1, as themes are numbered from 1.
const char* themeNames[] = {"StuntRun", "GetAway", "Destruction"};

// How the run ended, from the car's contact lines: "[car] " + the kind's
// prefix, the object's tag and its name ("ObstacleObstacleBusBody").
struct EndWatch {
    // Empty until the first obstacle contact; each later contact overwrites it, so when the run
    // fails it names the latest one.
    std::string lastObstacle;
    void see(std::string_view tag, std::string_view text) {
        if (tag != "car" || text.rfind("Obstacle", 0) != 0) return;
        // "ObstacleObstacleBusBody" loses 8 + 8 letters and leaves "BusBody". The minimum keeps
        // substr from throwing on a text shorter than 16, which then counts as a block.
        const std::string_view name = text.substr(std::min<size_t>(text.size(), 16)); // prefix + tag
        lastObstacle = name == "BusBody" ? "a bus" : "a block";
    }
};

// ---- the table's templates, counted from their descriptions ----

const lw::ObjectDesc* templateRoot(const lw::Content& content, const std::string& name) {
    // Returns a pointer into the template itself, or null when there is none of that name. The
    // error text is dropped, so callers treat an unknown name as adding nothing.
    std::string error;
    const lw::Template* t = content.findTemplate(name, &error);
    return t ? &t->root : nullptr;
}

// Objects one instance of the entry makes, and the meshes they draw.
void countTree(const lw::Content& content, const lw::ObjectDesc& d, std::size_t& objects, std::set<std::string>& meshes,
               int depth = 0) {
    if (depth > 16) return; // the loader refuses cycles; this only keeps a bad file from recursing forever
    // An entry whose template has a root and two children gets 3 from the nested call, loses 1
    // here and gains 1 below: 3 objects, plus the entry's own children. If the nested call stopped
    // at the depth limit, the unsigned count may wrap below zero for a moment, and the addition
    // below brings it back.
    if (!d.templateName.empty()) {
        if (const lw::ObjectDesc* root = templateRoot(content, d.templateName)) {
            countTree(content, *root, objects, meshes, depth + 1);
            objects -= 1; // the entry and the template's root are one object
        }
    }
    objects += 1;
    // The set counts a mesh once however many objects draw it. An entry's own mesh is added beside
    // those of its template, not in place of them.
    for (const lw::ComponentDesc& c : d.components)
        if (c.type && c.type->name == "MeshRenderer" && c.fields.contains("mesh") && c.fields["mesh"].is_string())
            meshes.insert(c.fields["mesh"].get<std::string>());
    for (const lw::ObjectDesc& child : d.children) countTree(content, child, objects, meshes, depth + 1);
}

// The theme's chunks as written in the road's template: items' kinds per chunk.
std::vector<std::vector<std::string>> chunkKinds(const lw::Content& content, int theme) {
    // One inner list per chunk, with repeated kinds kept because each item makes its own objects.
    // A missing road template or a theme out of range gives an empty list, and both margins then
    // come out as 0.
    std::vector<std::vector<std::string>> out;
    const lw::ObjectDesc* road = templateRoot(content, LevelsManager::endlessTemplate);
    if (!road) return out;
    for (const lw::ComponentDesc& c : road->components) {
        if (!c.type || c.type->name != "EndlessRoad" || !c.fields.contains("_themes")) continue;
        const nlohmann::json& themes = c.fields["_themes"];
        if (!themes.is_array() || theme < 1 || theme > int(themes.size())) continue;
        // value() returns a copy, or an empty array when the key is absent; binding it to a const
        // reference keeps that copy alive for the loop.
        const nlohmann::json& chunks = themes[size_t(theme - 1)].value("chunks", nlohmann::json::array());
        for (const nlohmann::json& chunk : chunks) {
            std::vector<std::string> kinds;
            for (const nlohmann::json& item : chunk.value("items", nlohmann::json::array()))
                if (item.contains("kind") && item["kind"].is_string()) kinds.push_back(item["kind"].get<std::string>());
            out.push_back(std::move(kinds));
        }
    }
    return out;
}

// The drawn frames' draw calls come from a second run of the same road in a
// worker process: the offscreen renderer's own memory (Mesa's buffers and
// compiled shaders, a hundred MB and more) would otherwise count as the
// game's heap. The two runs are the same run (same seed, same input), which
// the worker's state hash confirms.
struct DrawnRun {
    // True only when the whole message was read and the worker exited with 0; hash and peaks may
    // be partly filled otherwise.
    bool ok = false;
    std::string hash;
    std::vector<int> peaks; // per window
};

#ifdef LANEWAY_ENDLESS_FORK
// A single write may take only part of the data, so this goes on from where the last one stopped.
// A result of zero or less gives up and returns false.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n, size -= size_t(n);
    }
    return true;
}

// A pipe may hand over fewer bytes than asked for, hence the loop. Zero means the other end is
// closed, so a message cut short returns false.
bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n, size -= size_t(n);
    }
    return true;
}
#endif

// Starts the drawn run in a worker; returns its pid and the pipe to read (or -1).
std::pair<int, int> startDrawnRun(const lw::Content& content, int theme, EndlessRunSettings settings) {
#ifdef LANEWAY_ENDLESS_FORK
    // The fork copies whatever still waits in the stdio buffers; flushed first, no line can come
    // out of both processes.
    std::fflush(stdout);
    std::fflush(stderr);
    int fd[2];
    if (::pipe(fd) != 0) return {-1, -1};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fd[0]);
        ::close(fd[1]);
        return {-1, -1};
    }
    if (pid == 0) {
        ::close(fd[0]);
        // From here to _exit is the worker. It plays the same theme and seed with drawing on, and
        // without a recording, since only the hash and the peaks go back through the pipe.
        settings.draw = true;
        settings.record = false;
        const EndlessResult r = driveEndless(content, theme, settings);
        const auto n = std::uint32_t(r.windows.size());
        const auto h = std::uint32_t(r.hash.size());
        // The order is the protocol finishDrawnRun reads: hash length, hash, window count, then
        // one int per window. Raw values will do because both ends are the same program. After a
        // failed write the rest is skipped and the exit code becomes 1.
        bool ok = writeAll(fd[1], &h, sizeof h) && writeAll(fd[1], r.hash.data(), h) && writeAll(fd[1], &n, sizeof n);
        for (const EndlessWindow& w : r.windows) ok = ok && writeAll(fd[1], &w.peakDrawCalls, sizeof w.peakDrawCalls);
        ::_exit(ok ? 0 : 1);
    }
    ::close(fd[1]);
    // The parent has just closed its copy of the write end. Were it still open, reading after the
    // worker's death would block instead of meeting the end of the file.
    return {int(pid), fd[0]};
#else
    (void)content, (void)theme, (void)settings;
    return {-1, -1};
#endif
}

// Blocks until the worker has sent its result and exited, so it belongs after the counted run,
// which then plays alongside the worker. It also closes the pipe and reaps the process, so call it
// once for each worker started.
DrawnRun finishDrawnRun(std::pair<int, int> worker) {
    DrawnRun d;
#ifdef LANEWAY_ENDLESS_FORK
    const auto [pid, fd] = worker;
    if (pid < 0) return d;
    std::uint32_t h = 0, n = 0;
    // The lengths come from another process that may have died midway; the bounds here and on the
    // window count keep a garbled number from asking for a huge buffer or loop.
    bool ok = readAll(fd, &h, sizeof h) && h <= 64;
    if (ok) {
        d.hash.resize(h);
        ok = readAll(fd, d.hash.data(), h) && readAll(fd, &n, sizeof n) && n <= 100000;
    }
    for (std::uint32_t i = 0; ok && i < n; ++i) {
        int peak = -1;
        ok = readAll(fd, &peak, sizeof peak);
        // A failed read still adds its -1, but ok is false by then and the caller leaves the peaks
        // alone.
        d.peaks.push_back(peak);
    }
    ::close(fd);
    // The read end is closed before the wait: a worker still writing then gets an error rather
    // than a full pipe, so the wait cannot hang on it.
    int status = 0;
    ::waitpid(pid_t(pid), &status, 0);
    d.ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    (void)worker;
#endif
    return d;
}

} // namespace

// The name=value settings a session starts with; driveEndless also stores them in the recording
// under "set".
std::vector<std::string> endlessAssignments(int theme) {
    return {"selectedThemeNumber=" + std::to_string(theme), "selectedLevelNumber=1", "selectedCartoShow=1",
            "tutoShown=\"true\"", "selectedRoad=endless"};
}

// Adds the object counts of the two largest chunks. Chunks of 12, 30 and 25 objects give 30 + 25 =
// 55; a single chunk gives just its own count.
std::size_t objectMargin(const lw::Content& content, int theme) {
    // The pools only grow when the road holds more at once than it ever has;
    // past the reference window that takes a rare run of the largest chunks
    // one after another (a 15-minute drive met one such run of two).
    std::size_t most = 0, next = 0;
    for (const auto& kinds : chunkKinds(content, theme)) {
        std::size_t objects = 0;
        std::set<std::string> meshes;
        for (const std::string& kind : kinds)
            if (const lw::ObjectDesc* root = templateRoot(content, kind)) countTree(content, *root, objects, meshes);
        // The old maximum must move to next before most is overwritten. A chunk equal to the
        // maximum takes the else branch, so two chunks of 30 give 60.
        if (objects > most) next = most, most = objects;
        else next = std::max(next, objects);
    }
    return most + next;
}

// Allows one more draw call for each different mesh in the theme's chunks. The set is shared by
// all of them, so a mesh used in several chunks counts once.
int drawMargin(const lw::Content& content, int theme) {
    std::set<std::string> meshes;
    for (const auto& kinds : chunkKinds(content, theme))
        for (const std::string& kind : kinds) {
            // Only there because countTree fills both; the count is thrown away.
            std::size_t objects = 0;
            if (const lw::ObjectDesc* root = templateRoot(content, kind)) countTree(content, *root, objects, meshes);
        }
    return int(meshes.size());
}

// Picks the first window that began with the road already settled. With windows beginning at 0,
// 900, 1800 and 2700 and a road settled at 1000 it returns 2; without the fourth window it returns
// -1, as nothing would follow the reference.
int referenceWindow(const std::vector<EndlessWindow>& windows, float settledAt) {
    // The last window may be cut short by the run's end; it still counts as
    // the one compared, but a reference must be followed by another.
    for (size_t i = 0; i + 1 < windows.size(); ++i)
        if (windows[i].distance >= settledAt) return int(i);
    return -1;
}

// An empty string means flat. Only the reference and the last window are compared, so a peak
// between them does not show. With a reference of 400 objects and a margin of 55, 455 passes and
// 456 is reported.
std::string flatness(const std::vector<EndlessWindow>& windows, int reference, std::size_t objectMargin, int drawMargin) {
    if (reference < 0 || size_t(reference) + 1 >= windows.size()) return "the run ended before the road settled";
    const EndlessWindow& first = windows[size_t(reference)];
    const EndlessWindow& last = windows.back();
    std::string out;
    if (last.peakObjects > first.peakObjects + objectMargin)
        out += "objects grew from " + std::to_string(first.peakObjects) + " to " + std::to_string(last.peakObjects) +
               " (margin " + std::to_string(objectMargin) + ")";
    // A negative peak in the reference means its draw calls were never measured, and the
    // comparison is left out.
    if (first.peakDrawCalls >= 0 && last.peakDrawCalls > first.peakDrawCalls + drawMargin) {
        if (!out.empty()) out += "; ";
        out += "draw calls grew from " + std::to_string(first.peakDrawCalls) + " to " +
               std::to_string(last.peakDrawCalls) + " (margin " + std::to_string(drawMargin) + ")";
    }
    return out;
}

EndlessResult driveEndless(const lw::Content& content, int theme, const EndlessRunSettings& settings) {
    EndlessResult r;
    r.theme = theme;
    // An earlier run in this process leaves its statics changed; putting the starting ones back
    // gives every theme the same beginning and lets the hashes of two runs be compared.
    if (settings.startStatics) lw::StaticFields::restore(*settings.startStatics);
    const nlohmann::json statics = lw::StaticFields::dump();
    // Keeps the run's preferences in memory, apart from any stored ones.
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    EndWatch watch;
    // The sink holds references to r and watch, both locals, so it has to be replaced before this
    // function returns. Any error logged during the run ends up in r.errors and makes the theme a
    // problem.
    auto previousSink = lw::Log::setSink([&r, &watch](lw::LogLevel level, std::string_view tag, std::string_view text) {
        if (level == lw::LogLevel::Error) r.errors.push_back("[" + std::string(tag) + "] " + std::string(text));
        watch.see(tag, text);
    });

#ifdef LANEWAY_ENDLESS_DRAWS
    std::string glError;
    std::unique_ptr<lw::EglOffscreenContext> gl =
        settings.draw ? lw::EglOffscreenContext::create(drawWidth, drawHeight, &glError) : nullptr;
    std::unique_ptr<lw::GlRenderer> renderer = gl ? std::make_unique<lw::GlRenderer>() : nullptr;
#endif

    lw::SessionSettings s;
    s.scene = drivingScene;
    s.seed = settings.seed;
    s.touchScreen = true;
    s.assignments = endlessAssignments(theme);
    std::string error;
    int exitCode = 0;
    {
        // The enclosing block ends the session before the renderer, the sink and the preferences
        // are given up below.
        auto session = lw::HeadlessSession::start(content, s, &error, &exitCode);
        if (!session) {
            r.end = "not built";
            r.errors.push_back(error);
        } else {
            Autopilot pilot;
            session->setDriver([&pilot](lw::World& w, lw::InputBuilder& in, std::uint64_t f) { pilot.drive(w, in, f); });
            lw::InputRecorder recorder;
            if (settings.record) session->setRecorder(&recorder);
            const auto limit = std::uint64_t(settings.seconds / settings.dt);
            // Rounded to the nearest frame: a 30 s window at 1/60 s per frame is 1800 frames. At
            // least 1, because the window index divides by it.
            const auto perWindow = std::max<std::uint64_t>(1, std::uint64_t(settings.window / settings.dt + 0.5));
            std::uint64_t endFrame = 0;
            while (session->frames() < limit && (endFrame == 0 || session->frames() < endFrame)) {
                session->step(settings.dt);
                const std::uint64_t f = session->frames();
                const GameManager* gm = GameManager::_manager;
                if (!gm) break; // the scene was left: the road could not be laid
                // Measuring stops after the frame in which the run failed. The frames played after
                // it still run, and count in the hash, but the fail page cannot raise the last
                // window's peaks.
                if (endFrame == 0) {
                    // Frames count from 1 after the first step, so with 1800 frames per window
                    // frame 1800 still falls in window 0 and frame 1801 opens window 1. The index
                    // rises by at most one per frame, so one push_back is enough.
                    const std::size_t w = std::size_t((f - 1) / perWindow);
                    if (r.windows.size() <= w) {
                        r.windows.push_back(EndlessWindow{double(w) * settings.window});
                        if (const EndlessRoad* road = EndlessRoad::_road) r.windows.back().distance = road->distance();
                    }
                    EndlessWindow& win = r.windows[w];
                    win.peakObjects = std::max(win.peakObjects, session->world().objectCount());
                    // Objects are counted every frame, the heap and the draw calls only on every
                    // drawEvery-th. The maximum keeps a setting of 0 from dividing by zero.
                    if (f % std::uint64_t(std::max(1, settings.drawEvery)) == 0) {
                        win.peakHeapBytes = std::max(win.peakHeapBytes, liveHeapBytes());
#ifdef LANEWAY_ENDLESS_DRAWS
                        if (renderer && renderer->render(session->world(), drawWidth, drawHeight))
                            win.peakDrawCalls = std::max(win.peakDrawCalls, renderer->lastFrameStats().drawCalls);
#endif
                    }
                    if (const EndlessRoad* road = EndlessRoad::_road) {
                        r.distance = road->distance();
                        r.chunks = road->chunksLaid();
                        r.settledAt = road->settledAt();
                    }
                    r.bonuses = gm->currentScore;
                    // The run's own figures, as its HUD and results page show them.
                    if (const EndlessRun* run = EndlessRun::_run) {
                        r.bonuses = run->bonus;
                        r.score = run->score;
                    }
                    r.seconds = session->world().clock().time;
                    if (gm->_status == gameStatus::failed) {
                        endFrame = f + framesAfterEnd;
                        // In theme 2 more than two rear hits explain the end, even if an obstacle
                        // was touched earlier.
                        if (theme == 2 && gm->hitBackofCars > 2) r.end = "third rear hit";
                        else r.end = watch.lastObstacle.empty() ? "failed" : "hit " + watch.lastObstacle;
                        if (const EndlessRoad* road = EndlessRoad::_road) {
                            // Where it happened: the chunk the car was in, so a designer knows which to look at.
                            char at[160];
                            const EndlessRoad::LaidChunk* c = road->chunkAt(road->distance());
                            std::snprintf(at, sizeof at, "at %.0f, in %s%s (from %.0f)", double(road->distance()),
                                          c ? c->name.c_str() : "the gap before the first chunk",
                                          c && c->mirrored ? " mirrored" : "", c ? double(c->startsAt) : 0.0);
                            r.lastChunks = at;
                        }
                    }
                }
            }
            // Still empty when the time ran out before any failure, or when the loop broke off
            // because the game manager was gone.
            if (r.end.empty()) r.end = GameManager::_manager ? "driven" : "not built";
            if (!EndlessRun::_run && r.score == 0) r.score = EndlessRun::Score(r.distance, r.bonuses);
            // Taken after the last frame, while the world still exists. The drawn and the counted
            // run stop by the same rules, so equal games give equal hashes.
            r.hash = lw::stateHash(session->world());
            if (settings.record) {
                r.recording = recorder.timeline(s.screenWidth, s.screenHeight, true);
                // What a replay needs to begin alike: the statics as they were before the session,
                // the seed, the step and the assignments, with the final hash to compare against.
                r.recording["run"] = {{"scene", drivingScene}, {"frames", session->frames()}, {"dt", settings.dt},
                                      {"seed", settings.seed}, {"set", s.assignments}, {"memoryPrefs", true},
                                      {"statics", statics}, {"hash", r.hash}};
            }
        }
    }
    for (const EndlessWindow& w : r.windows) r.peakHeapBytes = std::max(r.peakHeapBytes, w.peakHeapBytes);
#ifdef LANEWAY_ENDLESS_DRAWS
    renderer.reset(); // with its context current
    gl.reset();
#endif
    lw::Log::setSink(previousSink);
    lw::Prefs::install(nullptr);
    return r;
}

// Returns 0 when every theme passed and 1 otherwise. A theme can add several problems: errors, a
// failed recording, growth and too large a heap are counted apart.
int validateEndless(const LevelCheckOptions& o, double seconds) {
    std::string error;
    auto content = lw::Content::open(o.contentDir, &error);
    if (!content) {
        lw::Log::error("content", error);
        return 1;
    }
    lw::ClipLibrary::shared().loadAll(*content);
    // Taken once, before any theme has run. The settings keep a pointer to it, so it must live as
    // long as they are used.
    const nlohmann::json statics = lw::StaticFields::dump();
    EndlessRunSettings settings;
    settings.seed = o.seed;
    settings.dt = o.dt;
    settings.seconds = seconds > 0 ? seconds : 180.0;
    settings.record = !o.recordDir.empty();
    settings.startStatics = &statics;

    int problems = 0;
    std::printf("%-12s %9s %7s %7s %8s %6s  %-16s %s\n", "endless", "distance", "score", "bonuses", "duration",
                "chunks", "end", "hash");
    std::vector<EndlessResult> results;
    for (int theme = 1; theme <= 3; ++theme) {
        // The heap and the objects from a run without a renderer in the
        // process; the draw calls from the same run drawn in a worker.
        const auto worker = startDrawnRun(*content, theme, settings);
        // The worker was forked before this run starts, so nothing the counted run does can reach
        // it.
        EndlessRunSettings counted = settings;
        counted.draw = worker.first < 0; // no worker: draw here (the heap then holds the renderer's too)
        EndlessResult r = driveEndless(*content, theme, counted);
        if (worker.first >= 0) {
            const DrawnRun drawn = finishDrawnRun(worker);
            if (!drawn.ok) {
                r.errors.push_back("the drawn run (the draw-call count) did not finish");
            } else if (drawn.hash != r.hash) {
                r.errors.push_back("the drawn run ended in " + drawn.hash + ", the counted one in " + r.hash +
                                   ": drawing changed the game");
            } else {
                // Peaks are copied only after the hashes matched, window by window; the double
                // bound covers lists of different lengths.
                for (size_t w = 0; w < r.windows.size() && w < drawn.peaks.size(); ++w)
                    r.windows[w].peakDrawCalls = drawn.peaks[w];
            }
        }
        std::printf("%-12s %9.0f %7d %7d %7.1fs %6zu  %-16s %s\n", themeNames[theme - 1], double(r.distance), r.score,
                    r.bonuses, r.seconds, r.chunks, r.end.c_str(), r.hash.c_str());
        for (const std::string& e : r.errors) std::printf("    %s: %s\n", themeNames[theme - 1], e.c_str());
        if (!r.lastChunks.empty()) std::printf("    %s ended %s\n", themeNames[theme - 1], r.lastChunks.c_str());
        if (!r.errors.empty() || r.end == "not built") ++problems;
        if (settings.record) {
            // With an error code create_directories does not throw; the result of the write
            // decides whether the recording counts as a problem.
            std::error_code ec;
            std::filesystem::create_directories(o.recordDir, ec);
            const std::string path = (std::filesystem::path(o.recordDir) / ("endless-theme" + std::to_string(theme) + ".json")).string();
            if (!lw::InputRecorder::writeFile(path, r.recording, &error)) {
                lw::Log::error("record", error);
                ++problems;
            }
        }
        results.push_back(std::move(r));
    }
    // The windows, theme by theme: objects / draw calls / heap (MB).
    std::printf("%-12s", "window (s)");
    // The header needs a column for the longest run; a theme that ended early just has a shorter
    // row.
    std::size_t most = 0;
    for (const EndlessResult& r : results) most = std::max(most, r.windows.size());
    for (std::size_t w = 0; w < most; ++w) std::printf(" %14.0f", double(w) * settings.window);
    std::printf("\n");
    for (const EndlessResult& r : results) {
        std::printf("%-12s", themeNames[r.theme - 1]);
        for (const EndlessWindow& w : r.windows) {
            char cell[32];
            // Without a draw-call figure the cell shows a dash, as in "412/-/35.2".
            if (w.peakDrawCalls >= 0)
                std::snprintf(cell, sizeof cell, "%zu/%d/%.1f", w.peakObjects, w.peakDrawCalls, w.peakHeapBytes / 1048576.0);
            else
                std::snprintf(cell, sizeof cell, "%zu/-/%.1f", w.peakObjects, w.peakHeapBytes / 1048576.0);
            std::printf(" %14s", cell);
        }
        std::printf("\n");
    }
    std::printf("(each window: peak live objects / peak draw calls / peak heap in MB)\n");
    for (const EndlessResult& r : results) {
        const char* name = themeNames[r.theme - 1];
        const std::size_t om = objectMargin(*content, r.theme);
        const int dm = drawMargin(*content, r.theme);
        // May be -1, but flatness then always returns a message, so the branch that indexes the
        // windows with it is reached only with a valid reference.
        const int reference = referenceWindow(r.windows, r.settledAt);
        if (const std::string grew = flatness(r.windows, reference, om, dm); !grew.empty()) {
            std::printf("%s: %s (settled at %.0f; the run ended at %.0f after %.0f s)\n", name, grew.c_str(),
                        double(r.settledAt), double(r.distance), r.seconds);
            ++problems;
        } else {
            std::printf("%s: flat from the %.0f s window (%.0f along, the road settled at %.0f) to the last, within "
                        "%zu objects and %d draw calls\n",
                        name, r.windows[size_t(reference)].from, double(r.windows[size_t(reference)].distance),
                        double(r.settledAt), om, dm);
        }
        // A fixed ceiling on the whole run's peak, checked whether or not the counts were flat.
        if (r.peakHeapBytes > heapLimitBytes) {
            std::printf("%s: the heap reached %.1f MB (at most %.0f MB)\n", name, r.peakHeapBytes / 1048576.0,
                        heapLimitBytes / 1048576.0);
            ++problems;
        }
    }
    std::fflush(stdout);
    if (problems) return 1;
    std::printf("every endless road laid and taken back with flat object and draw-call counts, the heap within %.0f MB\n",
                heapLimitBytes / 1048576.0);
    return 0;
}
