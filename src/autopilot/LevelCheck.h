#pragma once
// The game's own checks of its missions, run from the command line:
//
//   laneway --headless --validate-levels [--record DIR] [--seed S]
//       plays every mission of every theme with the autopilot and prints one
//       line per mission; fails (exit 1) when a mission cannot be won or its
//       three stars cannot be reached.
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
};

int validateLevels(const LevelCheckOptions& options);
int soak(const LevelCheckOptions& options, int missions);
