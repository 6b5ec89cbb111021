#pragma once
// The endless roads' check: the autopilot drives each theme's endless road
// for a few minutes of game time (or until the run ends), headless, and the
// check watches what a road that lays and takes back forever must keep flat:
// the live objects of the world, the draw calls of a frame (through the real
// renderer, offscreen, where the build has one) and the heap. It runs with
// the level check (`--validate-levels`) and alone:
//
//   laneway --headless --validate-endless [--seconds 180] [--record DIR] [--seed S]
//
// and prints, per theme, distance, score, how the run ended, and per 10 s
// window the peaks of the three measures. It fails when a theme's last
// window holds more objects or draw calls than the first window after the
// road settled (referenceWindow) plus a margin (objectMargin, drawMargin:
// what two more chunks of that theme can bring), when the run ends before it
// can tell, or when the heap passes heapLimitBytes.
#include "autopilot/LevelCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {
class Content;
}

struct EndlessWindow {
    double from = 0.0;        // game seconds where the window starts
    float distance = 0.0f;    // how far along the road the car was then
    std::size_t peakObjects = 0;
    int peakDrawCalls = -1;   // -1: not drawn (no offscreen renderer in this build)
    double peakHeapBytes = 0;
};

struct EndlessRunSettings {
    std::uint32_t seed = 1;
    double dt = 1.0 / 60.0;
    double seconds = 180.0;   // game time driven at most
    double window = 10.0;     // seconds per window
    int drawEvery = 30;       // frames between two drawn frames (the draw-call count)
    bool draw = true;         // through the offscreen renderer where the build has one
    bool record = false;
    const nlohmann::json* startStatics = nullptr;
};

struct EndlessResult {
    int theme = 0;
    float distance = 0.0f;    // along the road
    int bonuses = 0;          // jumps, boosts, rammed cars
    int score = 0;            // the run's score (EndlessRun): distance in points plus bonuses
    double seconds = 0.0;     // game time driven
    std::string end;          // "driven" (the time ran out), or what ended the run
    std::size_t chunks = 0;   // chunks laid
    float settledAt = 0.0f;   // the road's ChunkPicker::settledAt
    std::string lastChunks;   // a run that ended: where, and in which chunk
    std::vector<EndlessWindow> windows;
    double peakHeapBytes = 0;
    std::string hash;
    std::vector<std::string> errors;
    nlohmann::json recording; // with settings.record: the input timeline
};

constexpr double heapLimitBytes = 32.0 * 1024.0 * 1024.0;

EndlessResult driveEndless(const lw::Content& content, int theme, const EndlessRunSettings& settings);

// The settings that choose a theme's endless road in the driving scene.
std::vector<std::string> endlessAssignments(int theme);

// What the road can add to a frame after the reference window: the objects
// of its two largest chunks (every item's whole template tree) and the
// meshes its templates draw (each could be a draw call the reference window
// did not need).
std::size_t objectMargin(const lw::Content& content, int theme);
int drawMargin(const lw::Content& content, int theme);

// The window the flatness is measured from: the first that starts once the
// road has settled (ChunkPicker::settledAt: until then the road rightly
// holds more as it grows denser, faster and harder), or -1 when the run
// ended before a window after it was full.
int referenceWindow(const std::vector<EndlessWindow>& windows, float settledAt);
// Empty when the windows stay flat: the last window's peaks no more than the
// reference window's plus the margins. Otherwise what grew, by how much.
std::string flatness(const std::vector<EndlessWindow>& windows, int reference, std::size_t objectMargin, int drawMargin);

int validateEndless(const LevelCheckOptions& options, double seconds);
