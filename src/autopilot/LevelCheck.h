#pragma once
// The game's own checks of its missions, run from the command line:
//
//   laneway --headless --validate-levels [--record DIR] [--seed S]
//                                        [--novice-runs N] [--jobs N]
//       plays every mission of every theme three ways and prints one line per
//       mission: with the autopilot (it must win with three stars and the
//       goal), without touching the screen (it must not be won with stars:
//       every mission needs the player) and N times (default 50) with the
//       autopilot as a novice, from N seeds (the win rate must fall from
//       mission 1, at least 90 %, to mission 5, 30 to 60 %, never rising on the
//       way). Fails (exit 1) when any of that does not hold. The novice runs
//       are shared among N worker processes (default: up to 6).
//   laneway --headless --soak N [--seed S] [--record DIR]
//       plays N missions, cycling through all of them, with the autopilot and
//       random extra swipes; prints how many were won and the peak resident
//       memory at the start and the end; fails on any lost mission or error.
//
// With --record DIR each mission's input is written to DIR as a timeline
// (theme1-mission2.json, ...; in a soak soak00042-theme1-mission2.json, ...)
// that the runner replays with --input.
#include <cstdint>
#include <string>

struct LevelCheckOptions {
    std::string contentDir;
    std::uint32_t seed = 1;
    double dt = 1.0 / 60.0;
    std::string recordDir;
    int noviceRuns = 50;  // per mission; 0 leaves the novice out
    int jobs = 0;         // worker processes for the novice runs; 0: as many as make sense
};

// The novice's win rate a theme's missions must show, in per cent.
constexpr double noviceFirstMissionAtLeast = 90.0;
constexpr double noviceLastMissionFrom = 30.0, noviceLastMissionTo = 60.0;

int validateLevels(const LevelCheckOptions& options);
// Bytes the program holds on the heap now: not what the allocator keeps in
// reserve (AddressSanitizer's quarantine alone grows by hundreds of MB), so a
// rise over a run is memory the game keeps. 0 where it cannot be read.
double liveHeapBytes();
int soak(const LevelCheckOptions& options, int missions);
