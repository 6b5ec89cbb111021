#pragma once
// PrefStore over the page's localStorage, every key under a prefix
// ("laneway:") so the game's entries never mix with anything else on the site.
//
// Values carry their kind: "i:42" for an int, "s:text" for a string. Keys and
// string values are kept byte for byte, one character per byte (so a NUL or
// any other byte round-trips exactly; non-ASCII text shows up in the browser's
// storage panel as its UTF-8 bytes). A stored value of another shape, an int
// out of range, or characters that are not bytes (typed in by hand) read as
// missing: the fallback.
//
// localStorage commits each write before setItem returns. A group of writes
// (PrefGroup) is kept back until its end, then written first as one journal
// entry (one setItem, so all of it or none), then applied key by key, then the
// journal is removed. A page closed or crashed between the two finds the
// journal at its next start and applies it again, so a reload sees the whole
// group or nothing of it. When the browser
// refuses a write (storage full, disabled, private mode) the failure is logged,
// the page shows kUnsavedNotice once, and the value is kept in memory, so the
// rest of this visit still sees what the game wrote; play goes on.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/prefs/PrefStore.h"

namespace lw {

class LocalStoragePrefStore final : public PrefStore {
public:
    static constexpr std::string_view kPrefix = "laneway:";
    static constexpr std::string_view kUnsavedNotice = "Progress can't be saved in this browser";

    // Called once, the first time progress cannot be saved, with kUnsavedNotice.
    using Notify = std::function<void(std::string_view)>;

    // Checks at once that storage works; if it does not, the notice goes out now.
    explicit LocalStoragePrefStore(std::string prefix = std::string(kPrefix), Notify notify = {});

    bool ok() const override { return true; }
    // Whether the browser accepted every write so far.
    bool saving() const { return !failed_; }

protected:
    bool containsKey(std::string_view key) override;
    std::optional<int32_t> findInt(std::string_view key) override;
    std::optional<std::string> findString(std::string_view key) override;
    void writeInt(std::string_view key, int32_t value) override;
    void writeString(std::string_view key, std::string_view value) override;
    void eraseKey(std::string_view key) override;
    void eraseAll() override;
    void beginBatch() override;
    void commitBatch() override;

private:
    struct Erased {};
    using Value = std::variant<int32_t, std::string>;
    using Entry = std::variant<Erased, int32_t, std::string>;
    // What a group changes: every key it cleared first, then its latest entry per key.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, Entry, std::less<>> entries;
    };
    static std::string encode(const Changes& changes);
    static std::optional<Changes> decode(std::string_view journal);
    // Writes the changes to storage one by one; false if any of them failed.
    bool apply(const Changes& changes);
    // Replays a journal a closed page left behind.
    void recover();
    bool writeJournal(const Changes& changes);
    // What a key holds: the open group's own writes, else memory when a write
    // to storage failed, else storage.
    std::optional<Value> lookup(std::string_view key);
    void change(std::string_view key, Entry entry);
    // Saves the changes of one action: straight to storage for one key, through
    // the journal for more.
    void save(Changes changes);
    void failed(std::string_view what, std::string_view key);

    std::string prefix_;
    Notify notify_;
    bool failed_ = false;
    bool unavailable_ = false; // storage did not work at start: writes go to memory silently
    // Keys whose latest write (or delete) only reached memory.
    std::map<std::string, Entry, std::less<>> unsaved_;
    std::string journalKey_;   // outside the prefix: never read as a game key, never cleared with them
    bool batching_ = false;    // inside a group: writes wait in pending_
    Changes pending_{};
    // A journal stays in storage when applying it failed part-way; until it is
    // applied, every later write goes into it too, so replaying it at the next
    // start can never bring back an older value.
    std::optional<Changes> stuck_{};
};

} // namespace lw
