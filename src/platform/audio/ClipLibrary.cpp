/*
 * Keeps clips by name and synthesizes a missing one on request. get() tries the loaded clips, then
 * the failed names, then Synth, and stores a success through add(); loadAll() sends the index's
 * names down the same path.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace lw {

ClipLibrary& ClipLibrary::shared() {
    static ClipLibrary library;
    return library;
}

void ClipLibrary::add(ClipPtr clip) {
    if (!clip) return;
    failed_.erase(clip->name());
    clips_[clip->name()] = std::move(clip);
}

ClipPtr ClipLibrary::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

ClipPtr ClipLibrary::get(std::string_view name, const Content* content) {
    if (ClipPtr clip = find(name)) return clip;
    if (failed_.count(name)) return nullptr;
    // Marked before the attempt, so each failing return below leaves the name marked; add() takes
    // the mark off again on success.
    failed_.insert(std::string(name));
    if (!content) {
        Log::error("audio", "unknown clip \"" + std::string(name) + "\"");
        return nullptr;
    }
    std::string error;
    ClipPtr clip = Synth::load(*content, name, &error);
    if (!clip) {
        Log::error("audio", "clip \"" + std::string(name) + "\" stays silent: " + error);
        return nullptr;
    }
    add(clip);
    return clip;
}

int ClipLibrary::loadAll(const Content& content) {
    std::string error;
    auto names = SoundRecipe::list(content, &error);
    if (!names) {
        Log::error("audio", "no sounds: " + error);
        // An unreadable index counts as one failure, so the result is 0 only when each listed clip
        // is loaded.
        return 1;
    }
    int failures = 0;
    for (const auto& name : *names)
        if (!find(name) && !get(name, &content)) ++failures;
    return failures;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

void ClipLibrary::clear() {
    clips_.clear();
    failed_.clear();
}

} // namespace lw
