#pragma once
// What the fuzz targets share: the engine's log is silenced (every rejected
// input logs a line, and writing them would be most of the fuzzer's time), and
// a failed property stops the run with a message libFuzzer keeps as a crash.
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace lw::fuzz {

inline void quietLog() {
    static const bool once = [] {
        Log::setSink([](LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)once;
}

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

} // namespace lw::fuzz
