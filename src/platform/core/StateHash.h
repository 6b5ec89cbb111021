#pragma once
// A short fingerprint of the running world: a 64-bit FNV-1a hash of its dump
// (every live object, its placement and every declared field, plus the static
// fields), as 16 hex digits. Two runs that end in the same state give the same
// hash, so a replay can be checked against its recording.
//
// Decimal numbers are rounded to 1/1000 before hashing. The C libraries of the
// native and the browser build may differ in the last bit of a sine or an arc
// tangent; a run that really went another way differs by far more than that.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lw {

class World;

std::string stateHash(const World& world);
std::string stateHashOfDump(const nlohmann::json& dump);

} // namespace lw
