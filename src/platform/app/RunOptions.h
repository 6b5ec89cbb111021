#pragma once
// How a run of the game is started: the options every way of running it
// shares (RunOptions), and those only the headless runner has
// (HeadlessOptions). The command line fills both (CommandLine.h); programs
// that run the game in-process fill them themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lw {

class InputBuilder;
class World;

struct RunOptions {
    std::string contentDir;
    std::string scene;                    // empty: build number 0
    // When to stop: after `frames` frames or `seconds` seconds (0 and 0: when
    // the window closes; the headless runner then runs one frame).
    std::uint64_t frames = 0;
    double seconds = 0;
    std::uint32_t seed = 1;
    bool seedGiven = false;               // a replay's own seed yields to one given here
    std::string prefsPath;                // empty: the user's data folder
    bool memoryPrefs = false;
    std::vector<std::string> assignments; // --set FIELD=VALUE, after the first scene's create hooks
    bool quiet = false;
};

struct HeadlessOptions {
    double dt = 1.0 / 60.0;
    bool dtGiven = false;        // a replay's own frame time yields to one given here
    int screenWidth = 800;
    int screenHeight = 1280;
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    std::string exportSoundsDir; // --export-sounds DIR: write every synthesized clip as WAV and stop
    std::string recordFile;      // --record FILE: the run's raw input as a replayable timeline
    bool printHash = false;      // --hash: print the state hash at the end; a replay is checked against its recording
    // Whatever plays the run instead of (or beside) a timeline: called in each
    // frame's input step; it may feed the builder like a finger would. The app
    // sets it; the engine knows nothing of what it does. `driverTouchScreen`:
    // it plays a phone.
    std::function<void(World&, InputBuilder&, std::uint64_t frame)> driver;
    bool driverTouchScreen = true;
};

} // namespace lw
