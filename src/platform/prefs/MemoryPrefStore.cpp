/*
 * Keeps integers and strings in one ordered map, each entry tagged with its kind, so a typed
 * lookup can answer empty on a mismatch and the base class then supplies the fallback.
 */
#include "platform/prefs/MemoryPrefStore.h"

namespace lw {

bool MemoryPrefStore::containsKey(std::string_view key) { return values_.find(key) != values_.end(); }

std::optional<int32_t> MemoryPrefStore::findInt(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* value = std::get_if<int32_t>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<std::string> MemoryPrefStore::findString(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
    return std::nullopt;
}

void MemoryPrefStore::writeInt(std::string_view key, int32_t value) {
    // A plain insert would keep an existing entry; this replaces it, even one holding a string.
    values_.insert_or_assign(std::string(key), Value{value});
}

void MemoryPrefStore::writeString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value{std::string(value)});
}

void MemoryPrefStore::eraseKey(std::string_view key) {
    auto it = values_.find(key);
    // Erasing end() is undefined, so a missing key is skipped.
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefStore::eraseAll() { values_.clear(); }

} // namespace lw
