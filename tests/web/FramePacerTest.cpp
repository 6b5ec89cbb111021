#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/backends/web/FramePacer.h"

namespace lw {
namespace {

struct Paced {
    std::vector<double> ranAt;
    double dtTotal = 0;

    // The most frames that ran within any `window` seconds.
    int busiest(double window) const {
        int most = 0;
        for (size_t i = 0, j = 0; i < ranAt.size(); ++i) {
            while (ranAt[i] - ranAt[j] >= window) ++j;
            most = std::max(most, int(i - j + 1));
        }
        return most;
    }
};

// Ticks the pacer at `hz` for `seconds`, with callbacks up to `jitter` seconds off the beat.
Paced drive(FramePacer& pacer, double hz, double seconds, double start, double jitter = 0.0) {
    Paced run;
    const int callbacks = int(std::lround(hz * seconds));
    for (int i = 0; i < callbacks; ++i) {
        const double wobble = jitter * double((i * 7919) % 3 - 1); // -jitter, 0, +jitter
        const double now = start + double(i) / hz + wobble;
        if (const auto dt = pacer.tick(now)) {
            run.ranAt.push_back(now);
            run.dtTotal += *dt;
        }
    }
    return run;
}

TEST(FramePacer, RunsAtMostSixtyFramesASecondOnAnyDisplay) {
    struct Case {
        double hz;
        int framesIn2s;
    };
    for (const Case c : {Case{30, 60}, Case{50, 100}, Case{60, 120}, Case{75, 120}, Case{90, 120}, Case{120, 120},
                         Case{144, 120}, Case{240, 120}}) {
        SCOPED_TRACE(testing::Message() << c.hz << " Hz");
        FramePacer pacer;
        const Paced run = drive(pacer, c.hz, 2.0, 10.0, 0.0005);
        EXPECT_NEAR(int(run.ranAt.size()), c.framesIn2s, 2);
        // Evenly spread, not in bursts: never more than 15 frames (+1 at the edge) in a quarter second.
        EXPECT_LE(run.busiest(0.25), 16);
        // Frame times add up to the time that passed: game time keeps pace with the clock.
        EXPECT_NEAR(run.dtTotal, 2.0, 2.0 / c.hz + FramePacer::interval);
    }
}

TEST(FramePacer, FirstFrameAndFirstAfterRestartRunAtOnceWithASixtiethOfASecond) {
    FramePacer pacer;
    const auto first = pacer.tick(5.0);
    ASSERT_TRUE(first);
    EXPECT_FLOAT_EQ(*first, 1.0f / 60.0f);
    drive(pacer, 60, 1.0, 5.0 + 1.0 / 60);

    // Hidden for ten minutes: no jump in game time when the page comes back.
    pacer.restart();
    const auto back = pacer.tick(606.0);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(*back, 1.0f / 60.0f);
    EXPECT_FALSE(pacer.tick(606.005)) << "and the cap holds again at once";
}

TEST(FramePacer, AStallDoesNotCauseABurstOfFrames) {
    FramePacer pacer;
    drive(pacer, 120, 1.0, 0.0);
    ASSERT_TRUE(pacer.tick(3.0)); // the tab froze for two seconds
    const Paced after = drive(pacer, 120, 1.0, 3.0 + 1.0 / 120);
    EXPECT_NEAR(int(after.ranAt.size()), 60, 2);
    EXPECT_LE(after.busiest(0.25), 16);
}

} // namespace
} // namespace lw
