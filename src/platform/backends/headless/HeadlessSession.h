#pragma once
// One headless run in progress: the App on the headless backend. The runner,
// replays and programs that play the game by themselves (through the same
// input a finger gives) all step their frames here, so a run and its replay
// go through exactly the same code as the window and the page.
//
// Each frame: the timeline feeds its due events, then the driver (if any) adds
// its own, then the builder's snapshot becomes the frame's input and the world
// steps. A recorder, when set, writes down every raw event in its frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/App.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace lw {

class Content;
class InputRecorder;
class InputTimeline;

struct SessionSettings {
    std::string scene;                    // empty: build number 0
    std::uint32_t seed = 1;
    int screenWidth = 800;
    int screenHeight = 1280;
    bool touchScreen = false;             // a timeline sets its own on its first feed
    std::vector<std::string> assignments; // --set FIELD=VALUE, after the scene's create and enable hooks
    std::optional<nlohmann::json> startStatics; // a recording's process-wide state (see AppSettings)
    HeadlessBackend::StoreOpener store;   // unset: the caller installed the store
};

class HeadlessSession {
public:
    using Driver = HeadlessBackend::Driver;

    // Starts the App on the scene. On bad data returns null, sets *error and
    // *exitCode (1 bad scene data, 2 a bad assignment).
    static std::unique_ptr<HeadlessSession> start(const Content& content, const SessionSettings& settings,
                                                  std::string* error, int* exitCode);

    void setTimeline(InputTimeline* timeline) { backend_.setTimeline(timeline); }
    void setDriver(Driver driver) { backend_.setDriver(std::move(driver)); }
    void setRecorder(InputRecorder* recorder);

    // One frame of `dt` seconds.
    void step(double dt);

    App& app() { return app_; }
    // The process-wide fields as the run started from them (after the start
    // hooks, or as restored from startStatics): what a recording of it keeps.
    const nlohmann::json& startStatics() const { return startStatics_; }
    World& world() { return app_.world(); }
    InputBuilder& input() { return app_.input(); }
    std::uint64_t frames() const { return app_.frames(); } // frames stepped so far
    double time() const { return time_; }                  // their sum of dt

private:
    explicit HeadlessSession(const SessionSettings& settings);

    HeadlessBackend backend_;
    App app_{backend_};
    double time_ = 0.0;
    nlohmann::json startStatics_;
};

} // namespace lw
