#pragma once
// Process-wide access to the preference store. The app installs its backend at
// startup (SqlitePrefStore on desktop); everything else calls Prefs::getInt(...)
// and friends. If nothing was installed the first access falls back to an
// in-memory store and logs "[prefs] warning: no store installed, using memory"
// once, so unit tests work without any setup.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

namespace lw {

class Prefs {
public:
    // Takes ownership. Installing nullptr removes the current store; the next
    // access then falls back to memory (and warns) again.
    static void install(std::unique_ptr<PrefStore> store);
    static PrefStore& store();

    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static int32_t getInt(std::string_view key, int32_t fallback = 0) { return store().getInt(key, fallback); }
    static std::string getString(std::string_view key, std::string_view fallback = "") {
        return store().getString(key, fallback);
    }
    static void setInt(std::string_view key, int32_t value) { store().setInt(key, value); }
    static void setString(std::string_view key, std::string_view value) { store().setString(key, value); }
    static void deleteKey(std::string_view key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }

    // A sentence for the player about the store itself (saved progress was
    // reset, or nothing can be saved), set by the app when it opens the store;
    // a StoreNotice in a scene shows it once. Empty when all is well.
    static void setNotice(std::string text);
    static const std::string& notice();
};

// The writes of one player action, committed together when the scope ends:
//     { lw::PrefGroup group; Prefs::setInt(...); Prefs::setString(...); }
class PrefGroup {
public:
    PrefGroup() : store_(Prefs::store()) { store_.beginGroup(); }
    ~PrefGroup() { store_.endGroup(); }
    PrefGroup(const PrefGroup&) = delete;
    PrefGroup& operator=(const PrefGroup&) = delete;

private:
    PrefStore& store_;
};

// Where the desktop build keeps its store: $XDG_DATA_HOME/laneway/prefs.sqlite,
// else $HOME/.local/share/laneway/prefs.sqlite, else ./laneway-prefs.sqlite.
// Empty or relative XDG_DATA_HOME values are ignored, as the XDG rules ask.
std::string defaultPrefsPath();

} // namespace lw
