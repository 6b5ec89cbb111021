#pragma once
// The headless runner: the App on the headless backend, driven for a fixed
// number of frames of fixed time, with scripted input, a seeded world and, at
// the end, the dump, the screenshot, the state hash and the recording the
// options ask for. Tests, replays and level checks run here.
#include "platform/app/RunOptions.h"

namespace lw {

// Runs; returns the process exit code (0 ok, 1 bad data or a file that could
// not be read or written, 2 bad arguments).
int runHeadless(const RunOptions& run, const HeadlessOptions& headless);

} // namespace lw
