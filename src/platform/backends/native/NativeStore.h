#pragma once
// The preference store a native run asks for: memory (--memory-prefs) or the
// SQLite file at --prefs or the user's data folder. Desktop and headless share it.
#include "platform/app/RunOptions.h"

#include <memory>
#include <string>

namespace lw {

class PrefStore;

// *notice: what the player should be told about the store, or empty.
std::unique_ptr<PrefStore> openNativeStore(const RunOptions& options, std::string* notice);

} // namespace lw
