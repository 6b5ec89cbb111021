#pragma once
// PrefStore in one SQLite file, for desktop and headless builds.
//
// Every write is its own committed transaction (synchronous=FULL), so a value
// is on disk when the setter returns; a group of writes (PrefGroup) is one
// transaction, committed at the group's end or, if any of its writes failed,
// rolled back whole. open() never fails: a file that cannot be
// read as a store is renamed aside and replaced by a fresh one, and if no file
// can be used at all the game gets a MemoryPrefStore and a notice to show.
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lw {

class SqlitePrefStore final : public PrefStore {
public:
    // Player-facing sentences open() puts in *notice.
    static constexpr std::string_view kResetNotice =
        "Saved progress could not be read and was reset. The old file was kept aside.";
    static constexpr std::string_view kUnsavedNotice =
        "Progress cannot be saved on this device, so this session will not be kept.";
    static constexpr std::string_view kRepairedNotice =
        "Part of the saved progress could not be read and was reset; the rest was kept. The old file was kept aside.";

    // Opens or creates the store at `path`, creating parent folders. *notice (if
    // given) is cleared, or set to one of the sentences above when the player
    // should be told that saved progress was reset (in all or in part) or
    // cannot be saved. A store that can be read but not written comes back as
    // a copy in memory.
    static std::unique_ptr<PrefStore> open(const std::string& path, std::string* notice);

    ~SqlitePrefStore() override;

    bool ok() const override { return db_ != nullptr; }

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
    struct Row;
    SqlitePrefStore(sqlite3* db, std::string path);
    bool prepareStatements(std::string& error);
    // Reads the row for `key`; false when missing or unreadable.
    bool readRow(std::string_view key, Row& row);
    // Steps a bound write statement; failures are logged as "could not <action> '<key>'".
    void runWrite(sqlite3_stmt* stmt, std::string_view action, std::string_view key);
    // A group whose transaction is lost takes no more writes: saved one by
    // one, they would leave part of the group on disk.
    bool groupBroken(std::string_view key);

    sqlite3* db_ = nullptr;
    std::string path_{};
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insertInt_ = nullptr;
    sqlite3_stmt* insertString_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    bool batchOpen_ = false;   // a group's transaction is open
    bool batchFailed_ = false; // one of its writes failed: roll it back at the end
};

} // namespace lw
