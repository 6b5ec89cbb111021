#pragma once
// The game's one spine: start-up and the frame loop, the same on every
// platform. A backend (platform/backends/Backend.h) supplies events, the
// clock, pacing, presenting, the store and the sound device; the drivers
// (desktop, web, headless) only create one and turn the loop.
//
// Start-up, in this order everywhere:
//   1. the preference store (a notice about it goes to the log and to Prefs);
//   2. the sound device;
//   3. the screen size and kind, so the first scene's hooks see them;
//   4. the start hooks (once per process: what the game registers, such as
//      loading the stored progress), or the recorded process-wide state
//      when the run starts from one;
//   5. the first scene (its create and enable hooks);
//   6. the --set assignments, before the first frame.
// Sounds are made from the kClipsAtFrame'th frame on, a layer or a track at a
// time within kClipMsPerFrame each frame, so neither the first frame nor a tap
// on it waits for them, and no frame waits long; a sound played before it is
// made is made when it is played.
//
// The App knows no game: it runs whatever content and scene it is given.
#include "platform/audio/Synth.h"
#include "platform/core/World.h"
#include "platform/core/StaticFields.h"
#include "platform/input/InputBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lw {

class Backend;
class Content;

struct AppSettings {
    const Content* content = nullptr;     // outlives the App
    std::string scene;                    // empty: build number 0
    std::uint32_t seed = 1;
    // After the first scene's create and enable hooks, before its first frame
    // (the --set values, see assigning()). False, with *error set, fails the
    // start with exit code 2.
    std::function<bool(std::string* error)> configure;
    // Puts back the process-wide state a recording started from. Given, it
    // stands in for the start hooks: that state already holds their work.
    std::function<void()> restoreState;
    // Called once the start hooks (or restoreState) are done, before the first
    // scene: where a recording takes the state it starts from.
    std::function<void()> started;
};

class App {
public:
    static constexpr std::uint64_t kClipsAtFrame = 3;
    static constexpr double kClipMsPerFrame = 6;

    // Registers `hook` to run once in this process, at the next init() of any
    // App, after the store is installed and before the first scene loads. The
    // game's main registers its own; the engine runs them without knowing them.
    static void addStartHook(std::function<void()> hook);
    // A configure step that sets these process-wide fields, each "FIELD=VALUE"
    // (StaticFields::set). Apart from init so that a platform without --set
    // (the page) does not carry the value parser.
    static std::function<bool(std::string* error)> assigning(std::vector<std::string> assignments);

    explicit App(Backend& backend);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts as above. False with *error and *exitCode set (1 bad scene data,
    // 2 a bad assignment); the App is shut down then.
    bool init(const AppSettings& settings, std::string* error, int* exitCode);
    // One turn of the loop: pacing, events, then a frame when one is due.
    // False when the backend says the run is over.
    bool tick();
    // One frame of `dt` seconds with this input, then presented.
    void frame(double dt, const InputState& input);
    // The world goes, then the store and the sound device the App installed.
    // Also done by the destructor; a second call does nothing.
    void shutdown();

    World& world() { return *world_; }
    const World& world() const { return *world_; }
    InputBuilder& input() { return input_; }
    std::uint64_t frames() const { return frames_; }
    bool soundsMade() const { return clipsDone_; }
    // When each start-up step was done, on the backend's clock.
    const std::vector<std::pair<const char*, double>>& startupSteps() const { return startup_; }

private:
    void makeSomeSounds();

    Backend& backend_;
    const Content* content_ = nullptr;
    std::unique_ptr<World> world_;
    InputBuilder input_;
    std::uint64_t frames_ = 0;
    bool installedStore_ = false;
    bool installedAudio_ = false;
    std::vector<std::pair<const char*, double>> startup_;
    // Sounds still to make, and how it went.
    std::vector<std::string> clipsToMake_;
    std::size_t clipsMade_ = 0;
    int clipsFailed_ = 0;
    double clipsMs_ = 0;
    double longestClipMs_ = 0;
    std::string longestClip_;
    std::optional<Synth::Render> rendering_; // the clip being made, a part a time
    std::string renderingName_;
    bool clipsListed_ = false;
    bool clipsDone_ = false;
};

} // namespace lw
