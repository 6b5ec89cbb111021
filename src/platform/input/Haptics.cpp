#include "platform/input/Haptics.h"

#include <algorithm>

namespace lw {
namespace {
Haptics::Sink sink = nullptr;
int pulses = 0;
constexpr int longestPulse = 1000; // a pulse, not a buzz that runs on
} // namespace

void Haptics::install(Sink s) { sink = s; }

void Haptics::pulse(int milliseconds) {
    if (milliseconds <= 0) return;
    ++pulses;
    if (sink) sink(std::min(milliseconds, longestPulse));
}

int Haptics::pulseCount() { return pulses; }

void Haptics::resetCount() { pulses = 0; }

} // namespace lw
