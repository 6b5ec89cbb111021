/*
 * Holds the process-wide store and the player notice in function-local statics, built on first
 * use, and works out the default file path from the environment.
 */
#include "platform/prefs/Prefs.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace lw {
namespace {
std::unique_ptr<PrefStore>& installed() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

std::string& noticeText() {
    static std::string text;
    return text;
}

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
} // namespace

// No PrefGroup may be open here: it holds a reference to the old store, which this assignment
// destroys.
void Prefs::install(std::unique_ptr<PrefStore> store) { installed() = std::move(store); }

PrefStore& Prefs::store() {
    auto& store = installed();
    if (!store) {
        Log::warning("prefs", "no store installed, using memory");
        store = std::make_unique<MemoryPrefStore>();
    }
    return *store;
}

void Prefs::setNotice(std::string text) { noticeText() = std::move(text); }
const std::string& Prefs::notice() { return noticeText(); }

std::string defaultPrefsPath() {
    std::string_view xdg = env("XDG_DATA_HOME");
    // With XDG_DATA_HOME=/data this gives /data/laneway/prefs.sqlite; a relative value such as
    // data falls through to HOME.
    if (!xdg.empty() && xdg.front() == '/') return std::string(xdg) + "/laneway/prefs.sqlite";
    std::string_view home = env("HOME");
    if (!home.empty()) return std::string(home) + "/.local/share/laneway/prefs.sqlite";
    return "./laneway-prefs.sqlite";
}

} // namespace lw
