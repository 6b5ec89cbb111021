#pragma once
// The headless backend: the real frame loop without a window. Fixed frame
// time, scripted input from a timeline, a seeded world; it can write the dump
// at the end. Tests, replays and level checks run here.
//
// Supports: scenes by name or build number, --frames/--seconds, fixed dt,
//           seed, preference file, input timeline, dump.
// Lacks:    a picture and sound of its own (the null renderer and the
//           recording audio come with their services).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>


namespace lw {

class InputBuilder;
class World;

struct HeadlessOptions {
    std::string contentDir;
    std::string scene;           // empty: build number 0
    uint64_t frames = 0;         // 0 with seconds = 0: one frame
    double seconds = 0;
    double dt = 1.0 / 60.0;
    uint32_t seed = 1;
    std::string prefsPath;       // empty: the user's data folder
    bool memoryPrefs = false;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string exportSoundsDir; // --export-sounds DIR: write every synthesized clip as WAV and stop
    std::vector<std::string> assignments; // --set FIELD=VALUE, applied before the first scene loads
    int screenWidth = 800;
    int screenHeight = 1280;
    bool dtGiven = false;        // --dt / --seed were on the command line (a replay's own values yield to them)
    bool seedGiven = false;
    std::string recordFile;      // --record FILE: the run's raw input as a replayable timeline
    bool printHash = false;      // --hash: print the state hash at the end; a replay is checked against its recording
    // Whatever plays the run instead of (or beside) a timeline: called in each
    // frame's input step; it may feed the builder like a finger would. The app
    // sets it; the engine knows nothing of what it does. `driverTouchScreen`:
    // it plays a phone.
    std::function<void(World&, InputBuilder&, std::uint64_t frame)> driver;
    bool driverTouchScreen = true;
};

// Parses the runner's arguments (after --headless). Returns nothing and sets
// *error on a bad argument.
std::optional<HeadlessOptions> parseHeadlessArgs(int argc, char** argv, std::string* error);
// Parses "1/60" or "0.016".
std::optional<double> parseSeconds(const std::string& text);

// Runs; returns the process exit code (0 ok, 1 bad data, 2 bad arguments).
int runHeadless(const HeadlessOptions& options);

// Installs the preference store the options ask for (memory, or the SQLite
// file at --prefs or the default place); a notice for the player about the
// store goes to the log and to Prefs::setNotice, for the game to show.
void installNativePrefs(const HeadlessOptions& options);

} // namespace lw
