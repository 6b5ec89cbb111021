#pragma once
// The headless backend: no window and no sound device. Fixed frame time,
// input from a timeline and a driver (the autopilot), sound into a recording,
// nothing presented (a screenshot is drawn offscreen at the end of a run).
#include "platform/backends/Backend.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lw {

class InputRecorder;
class InputTimeline;

class HeadlessBackend final : public Backend {
public:
    // Called in each frame's input step, after the timeline: it may feed the builder.
    using Driver = std::function<void(World& world, InputBuilder& input, std::uint64_t frame)>;
    // Opens the run's store; unset: the caller installed one already.
    using StoreOpener = std::function<std::unique_ptr<PrefStore>(std::string* notice)>;

    struct Screen {
        int width = 800;
        int height = 1280;
        bool touchScreen = false; // a timeline sets its own on its first feed
    };

    HeadlessBackend(Screen screen, StoreOpener store);

    void setDt(double dt) { dt_ = dt; }
    void setTimeline(InputTimeline* timeline) { timeline_ = timeline; }
    void setDriver(Driver driver) { driver_ = std::move(driver); }
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    std::unique_ptr<PrefStore> openStore(std::string* notice) override;
    std::unique_ptr<AudioBackend> openAudio() override;
    void describeScreen(InputBuilder& input) override;
    bool pollEvents(InputBuilder& input, World& world, std::uint64_t frame) override;
    double now() const override;
    std::optional<double> nextFrameTime() override { return dt_; }
    void present(World&) override {}

private:
    Screen screen_;
    StoreOpener store_;
    double dt_ = 1.0 / 60.0;
    InputTimeline* timeline_ = nullptr;
    InputRecorder* recorder_ = nullptr;
    Driver driver_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace lw
