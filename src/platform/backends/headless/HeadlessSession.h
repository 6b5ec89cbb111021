#pragma once
// One headless run in progress: a world on a scene, its input builder and the
// frame loop's input step. The runner, replays and programs that play the game
// by themselves (through the same input a finger gives) all step their frames
// here, so a run and its replay go through exactly the same code.
//
// Each frame: the timeline feeds its due events, then the driver (if any) adds
// its own, then the builder's snapshot becomes the frame's input and the world
// steps. A recorder, when set, writes down every raw event in its frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/InputBuilder.h"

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
};

class HeadlessSession {
public:
    // Called in each frame's input step, after the timeline: it may feed the builder.
    using Driver = std::function<void(World& world, InputBuilder& input, std::uint64_t frame)>;

    // Loads the scene and applies the assignments. On bad data returns null, sets
    // *error and *exitCode (1 bad scene data, 2 a bad assignment).
    static std::unique_ptr<HeadlessSession> start(const Content& content, const SessionSettings& settings,
                                                  std::string* error, int* exitCode);

    void setTimeline(InputTimeline* timeline) { timeline_ = timeline; }
    void setDriver(Driver driver) { driver_ = std::move(driver); }
    void setRecorder(InputRecorder* recorder);

    // One frame of `dt` seconds.
    void step(double dt);

    World& world() { return *world_; }
    InputBuilder& input() { return input_; }
    std::uint64_t frames() const { return frame_; } // frames stepped so far
    double time() const { return time_; }           // their sum of dt

private:
    explicit HeadlessSession(const Content& content, std::uint32_t seed);

    std::unique_ptr<World> world_;
    InputBuilder input_;
    InputTimeline* timeline_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    Driver driver_;
    std::uint64_t frame_ = 0;
    double time_ = 0.0;
};

} // namespace lw
