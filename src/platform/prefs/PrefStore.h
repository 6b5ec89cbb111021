#pragma once
// A small persistent key/value store for settings and progress.
//
// A key holds exactly one value, either an int32 or a string. Reading a key
// that is missing, or that holds the other kind, returns the fallback; writing
// a key with the other kind replaces the old value. Backends commit every write
// before returning, so the process may be killed at any point after a call and
// nothing already written is lost.
//
// The public calls are non-virtual so the fallback rules and default arguments
// live in one place; backends implement the protected find/write/erase hooks.
// Stores are not thread-safe: use them from the game thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

class PrefStore {
public:
    virtual ~PrefStore() = default;

    // Whether the store can be used (backends that fail to open never hand out
    // an unusable store, but a caller holding one can still ask).
    virtual bool ok() const = 0;

    bool hasKey(std::string_view key) { return containsKey(key); }

    int32_t getInt(std::string_view key, int32_t fallback = 0) { return findInt(key).value_or(fallback); }

    std::string getString(std::string_view key, std::string_view fallback = "") {
        if (auto value = findString(key)) return std::move(*value);
        return std::string(fallback);
    }

    void setInt(std::string_view key, int32_t value) { writeInt(key, value); }
    void setString(std::string_view key, std::string_view value) { writeString(key, value); }
    void deleteKey(std::string_view key) { eraseKey(key); }
    void deleteAll() { eraseAll(); }

    // Groups of writes. Everything one player action writes (a pay-out, a
    // purchase, the first-run values) lands as one: a process killed in the
    // middle leaves the store as it was before the action or after it, never
    // between. Groups nest; only the outermost end commits. Reads inside a
    // group see the group's own writes.
    void beginGroup() {
        if (groupDepth_++ == 0) beginBatch();
    }
    void endGroup() {
        if (groupDepth_ > 0 && --groupDepth_ == 0) commitBatch();
    }
    bool inGroup() const { return groupDepth_ > 0; }

protected:
    PrefStore() = default;
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    virtual bool containsKey(std::string_view key) = 0;
    // Empty when the key is missing or holds the other kind.
    virtual std::optional<int32_t> findInt(std::string_view key) = 0;
    virtual std::optional<std::string> findString(std::string_view key) = 0;
    virtual void writeInt(std::string_view key, int32_t value) = 0;
    virtual void writeString(std::string_view key, std::string_view value) = 0;
    virtual void eraseKey(std::string_view key) = 0;
    virtual void eraseAll() = 0;
    // A backend that commits every write at once makes a group atomic here;
    // the default (memory) has nothing to make atomic.
    virtual void beginBatch() {}
    virtual void commitBatch() {}

private:
    int groupDepth_ = 0;
};

} // namespace lw
