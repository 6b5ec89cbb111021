#pragma once
// Test access to the stand-in browser storage (storage-shim.js) that the unit
// test program runs with under node.
#include <optional>
#include <string>

namespace lw::test {

// Empties the storage and turns every failure switch off.
void resetStorage();
// Raw entries, as the page would see them (UTF-8 text both ways).
void setRawItem(const std::string& key, const std::string& value);
std::optional<std::string> rawItem(const std::string& key);
// setItem throws an error of this name from now on; empty turns it off.
void failWrites(const std::string& errorName);
// Touching localStorage at all throws an error of this name; empty turns it off.
void failAccess(const std::string& errorName);
// Lets `changes` more setItem/removeItem calls through, then refuses every
// change, as a page closed at that moment leaves the storage; -1 turns it off.
void closePageAfter(int changes);
// How many entries the storage holds, the game's or not.
int itemCount();

} // namespace lw::test
