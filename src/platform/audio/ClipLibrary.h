#pragma once
// The clips the game plays, by name. Clips are synthesized from the bundle's
// recipes: all at once at start-up (loadAll), or each on its first use when
// start-up did not load it. A recipe with an error is reported once; its clip
// stays missing and the game plays silence in its place.
// One library serves the process: clips outlive scenes and worlds.
#include "platform/audio/AudioClip.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Content;

class ClipLibrary {
public:
    static ClipLibrary& shared();

    // Adds or replaces a clip under its own name.
    void add(ClipPtr clip);
    // Only what is loaded; null otherwise.
    ClipPtr find(std::string_view name) const;
    // Loaded, or synthesized now from sounds/NAME.json when `content` is given.
    // Null when there is no such recipe or it is bad (logged the first time).
    ClipPtr get(std::string_view name, const Content* content);
    // Synthesizes every recipe in sounds/index.json not loaded yet. Returns how
    // many failed; each failure is logged with the file and entry.
    int loadAll(const Content& content);

    std::vector<std::string> names() const;
    void clear();

private:
    std::map<std::string, ClipPtr, std::less<>> clips_;
    std::set<std::string, std::less<>> failed_; // reported already; not tried again
};

} // namespace lw
