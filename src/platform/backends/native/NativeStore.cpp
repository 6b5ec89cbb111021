/*
 * Chooses between a store in memory and a SQLite file for a run's preferences.
 */
#include "platform/backends/native/NativeStore.h"

#include "platform/backends/native/SqlitePrefStore.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

namespace lw {

std::unique_ptr<PrefStore> openNativeStore(const RunOptions& o, std::string* notice) {
    // Checked first, so memory wins over a given path; `notice` stays untouched.
    if (o.memoryPrefs) return std::make_unique<MemoryPrefStore>();
    return SqlitePrefStore::open(o.prefsPath.empty() ? defaultPrefsPath() : o.prefsPath, notice);
}

} // namespace lw
