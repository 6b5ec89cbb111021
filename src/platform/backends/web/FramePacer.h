#pragma once
// Decides which of the browser's animation frames run a game frame.
//
// Browsers call back once per display refresh: 60, 90, 120 or 144 times a
// second. The game runs at most 60 frames a second, so callbacks that come too
// soon are skipped. Frames are due on a fixed 1/60 s schedule rather than 1/60 s
// after the last one, so a 90 Hz display still gives 60 frames a second (two
// of every three callbacks) instead of 45. After a stall the schedule restarts
// from now instead of catching up with a burst of frames.
//
// The first frame, and the first after restart() (the page was hidden), runs
// with a frame time of 1/60 s: the time the page spent hidden is not game time.
#include <optional>

namespace lw {

class FramePacer {
public:
    static constexpr double interval = 1.0 / 60.0;
    // Callbacks land a little early or late; this much early still counts as due.
    static constexpr double slack = 0.002;

    // `now` in seconds, from any steady clock. The frame time to run with, or
    // nothing when this callback is skipped.
    std::optional<float> tick(double now);
    // The next tick runs at once with a frame time of `interval`.
    void restart() { running_ = false; }

private:
    bool running_ = false;
    double last_ = 0.0; // when the last frame ran
    double due_ = 0.0;  // when the next one may run
};

} // namespace lw
