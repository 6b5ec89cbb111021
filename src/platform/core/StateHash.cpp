/*
 * Dumps the world to JSON, rounds a copy of it and hashes the text, so anything that changes the
 * dumped text beyond the rounding changes the result.
 */
#include "platform/core/StateHash.h"

#include "platform/core/Dump.h"
#include "platform/core/World.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace lw {

namespace {

void roundNumbers(nlohmann::json& j) {
    if (j.is_number_float()) {
        double v = std::round(j.get<double>() * 1000.0) / 1000.0;
        // -0.0004 rounds to -0.0, which equals 0.0 but prints differently and would change the
        // hash.
        if (v == 0.0) v = 0.0; // no negative zero
        j = v;
    } else if (j.is_structured()) {
        for (auto& child : j) roundNumbers(child);
    }
}

} // namespace

std::string stateHashOfDump(const nlohmann::json& dump) {
    nlohmann::json rounded = dump;
    roundNumbers(rounded);
    const std::string text = rounded.dump();
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the terminating zero.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string stateHash(const World& world) { return stateHashOfDump(dumpWorld(world)); }

} // namespace lw
