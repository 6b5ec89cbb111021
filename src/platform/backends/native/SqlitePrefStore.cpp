#include "platform/backends/native/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace lw {
namespace fs = std::filesystem;

namespace {
// Written into the SQLite header so a database from anything else is never
// mistaken for saved progress. Bump kFormat when the table changes.
constexpr int32_t kApplicationId = 0x4c4e5750;
constexpr int64_t kFormat = 1;
// A second running copy of the game may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

constexpr int kIntKind = 0;
constexpr int kStringKind = 1;

// The CHECK keeps kind and value consistent and ints in int32 range, so a
// hand-edited row cannot read back as something the game never wrote.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " kind INTEGER NOT NULL,"
                                     " value NOT NULL,"
                                     " CHECK ((kind = 0 AND typeof(value) = 'integer'"
                                     "         AND value BETWEEN -2147483648 AND 2147483647)"
                                     "     OR (kind = 1 AND typeof(value) = 'text'))"
                                     ") WITHOUT ROWID";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement when the call is done with it. A statement left
// mid-step keeps a read transaction open, which hides other connections'
// writes and stops WAL checkpoints.
class StmtReset {
public:
    explicit StmtReset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StmtReset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StmtReset(const StmtReset&) = delete;
    StmtReset& operator=(const StmtReset&) = delete;

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // An empty string_view may carry a null pointer, which SQLite would bind as
    // NULL instead of "". Oversized text fails the bind, leaving NULL, which the
    // NOT NULL columns then reject as a logged write error.
    if (text.size() > size_t(std::numeric_limits<int>::max())) return;
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, size_t(bytes)) : std::string();
}

// Runs `sql` and calls onRow for each result row. Returns SQLITE_OK or the error.
template <class OnRow>
int eachRow(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

enum class State {
    Ready,       // our schema, intact
    Empty,       // new or empty database: create the schema
    Unreadable,  // not a store we can trust: keep it aside and start fresh
    Unavailable, // could not look (locked, I/O, permissions): leave the file alone
};

struct Inspection {
    State state = State::Unavailable;
    std::string reason{};
};

Inspection failure(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return {State::Unreadable, "not a SQLite database"};
    case SQLITE_CORRUPT: return {State::Unreadable, std::string("damaged: ") + sqlite3_errmsg(db)};
    default: return {State::Unavailable, sqlite3_errmsg(db)};
    }
}

// Only reads (apart from SQLite's own hot-journal recovery), so a file found
// bad is kept aside with the bytes it had.
Inspection inspect(sqlite3* db) {
    // integrity_check reads every page, which is what catches truncated or
    // overwritten files; the store is small, so it is cheap at startup.
    std::string integrity;
    int rc = eachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { integrity = columnText(s, 0); });
    if (rc != SQLITE_OK) return failure(db, rc);
    if (integrity != "ok") return {State::Unreadable, "damaged: " + integrity};

    int64_t applicationId = 0;
    int64_t format = 0;
    std::vector<std::pair<std::string, std::string>> objects;
    rc = eachRow(db, "PRAGMA application_id", [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int64(s, 0); });
    if (rc == SQLITE_OK)
        rc = eachRow(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { format = sqlite3_column_int64(s, 0); });
    if (rc == SQLITE_OK)
        rc = eachRow(db, "SELECT type, name FROM sqlite_master", [&](sqlite3_stmt* s) {
            std::string name = columnText(s, 1);
            if (name.rfind("sqlite_", 0) != 0) objects.emplace_back(columnText(s, 0), std::move(name));
        });
    if (rc != SQLITE_OK) return failure(db, rc);

    if (objects.empty() && applicationId == 0 && format == 0) return {State::Empty, {}};
    if (applicationId != kApplicationId) return {State::Unreadable, "wrong schema: not a prefs store"};
    if (format != kFormat) return {State::Unreadable, "wrong schema: format " + std::to_string(format)};
    const std::vector<std::pair<std::string, std::string>> expectedObjects{{"table", "prefs"}};
    if (objects != expectedObjects) return {State::Unreadable, "wrong schema: unexpected tables"};

    std::vector<std::string> columns;
    rc = eachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) { columns.push_back(columnText(s, 1)); });
    if (rc != SQLITE_OK) return failure(db, rc);
    if (columns != std::vector<std::string>{"key", "kind", "value"})
        return {State::Unreadable, "wrong schema: unexpected columns"};
    return {State::Ready, {}};
}

// Returns an error message, or empty on success.
std::string configure(sqlite3* db) {
    // WAL makes a commit one append plus fsync and lets a second copy of the
    // game read while we write. Where the file system cannot do WAL, the
    // rollback journal is just as crash-safe.
    std::string mode;
    auto readMode = [&](sqlite3_stmt* s) { mode = columnText(s, 0); };
    int rc = eachRow(db, "PRAGMA journal_mode=WAL", readMode);
    if (rc == SQLITE_OK && mode != "wal") rc = eachRow(db, "PRAGMA journal_mode=DELETE", readMode);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    if (mode != "wal" && mode != "delete") return "cannot use a crash-safe journal (" + mode + ")";
    // FULL syncs on every commit, so a write that returned survives a power
    // cut too; fullfsync asks macOS for a real flush and is ignored elsewhere.
    rc = exec(db, "PRAGMA synchronous=FULL; PRAGMA fullfsync=ON; PRAGMA checkpoint_fullfsync=ON;");
    if (rc != SQLITE_OK) return sqlite3_errmsg(db);
    return {};
}

int createSchema(sqlite3* db) {
    // One transaction, so a crash leaves either no schema or all of it.
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                            "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(kFormat) + "; COMMIT;";
    const int rc = exec(db, sql);
    if (rc != SQLITE_OK) exec(db, "ROLLBACK");
    return rc;
}

// A store we may read but not write: hand the game a memory copy so it keeps
// the player's progress for this session.
std::unique_ptr<PrefStore> copyToMemory(sqlite3* db, State state, std::string& error) {
    auto copy = std::make_unique<MemoryPrefStore>();
    if (state == State::Empty) return copy;
    const int rc = eachRow(db, "SELECT key, kind, value FROM prefs", [&](sqlite3_stmt* s) {
        const std::string key = columnText(s, 0);
        if (sqlite3_column_int(s, 1) == kIntKind)
            copy->setInt(key, int32_t(sqlite3_column_int64(s, 2)));
        else
            copy->setString(key, columnText(s, 2));
    });
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    return copy;
}

struct Attempt {
    Db db{};                                // set when the store is ready to use
    std::unique_ptr<PrefStore> readOnly{}; // set when the file could only be read
    bool unreadable = false;                // the file should be kept aside
    std::string reason{};
};

Attempt tryOpen(const std::string& path) {
    Attempt out;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        out.reason = "not a regular file";
        return out;
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            out.reason = "cannot create folder " + parent.string() + ": " + ec.message();
            return out;
        }
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        out.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return out;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    Inspection found = inspect(raw);
    if (found.state == State::Unreadable) {
        // The connection closes on return, before the file is moved. Closing
        // the last connection would checkpoint a leftover WAL into the bad
        // file; keep its bytes exactly as they were found.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        out.unreadable = true;
        out.reason = std::move(found.reason);
        return out;
    }
    if (found.state == State::Unavailable) {
        out.reason = std::move(found.reason);
        return out;
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        out.readOnly = copyToMemory(raw, found.state, out.reason);
        if (!out.readOnly) out.reason = "file is read-only and could not be copied: " + out.reason;
        return out;
    }

    if (std::string error = configure(raw); !error.empty()) {
        out.reason = std::move(error);
        return out;
    }
    if (found.state == State::Empty) {
        if (createSchema(raw) != SQLITE_OK) {
            out.reason = std::string("cannot create the table: ") + sqlite3_errmsg(raw);
            return out;
        }
        found = inspect(raw);
        if (found.state != State::Ready) {
            out.reason = "new store does not check out: " + found.reason;
            return out;
        }
    }
    out.db = std::move(db);
    return out;
}

// Moves a bad store to "<path>.corrupt-<YYYYMMDD-HHMMSS>[-n]" and returns the
// new name, or empty with `error` set.
std::string keepAside(const std::string& path, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;

    std::error_code ec;
    auto taken = [&](const std::string& name) {
        return fs::exists(name, ec) || fs::exists(name + "-wal", ec) || fs::exists(name + "-journal", ec);
    };
    std::string target = base;
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // A WAL or rollback journal next to the bad file belongs to it, and SQLite
    // would replay it into the fresh store: move it along. The -shm file is only
    // an index SQLite rebuilds, so it is removed.
    for (const char* side : {"-wal", "-journal"}) {
        const std::string from = path + side;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + side, ec);
        if (ec) fs::remove(from, ec);
        if (ec) Log::warning("prefs", "could not move " + from + " aside (" + ec.message() + ")");
    }
    fs::remove(path + "-shm", ec);
    return target;
}
} // namespace

struct SqlitePrefStore::Row {
    int kind = -1; // -1: the stored value does not match its kind
    int64_t number = 0;
    std::string text{};
};

std::unique_ptr<PrefStore> SqlitePrefStore::open(const std::string& path, std::string* notice) {
    if (notice) notice->clear();
    bool reset = false;
    std::string reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Attempt opened = tryOpen(path);
        if (opened.db) {
            std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(opened.db.release(), path));
            if (store->prepareStatements(reason)) {
                if (reset && notice) *notice = kResetNotice;
                return store;
            }
            break;
        }
        if (opened.readOnly) {
            Log::error("prefs", "store " + path + " is read-only; using a copy in memory, progress will not be saved");
            if (notice) *notice = kUnsavedNotice;
            return std::move(opened.readOnly);
        }
        reason = std::move(opened.reason);
        if (!opened.unreadable || reset) break;

        std::string moveError;
        const std::string keptAs = keepAside(path, moveError);
        if (keptAs.empty()) {
            Log::error("prefs", "store " + path + " is unreadable (" + reason + ") and could not be kept aside (" +
                                    moveError + "); using memory, progress will not be saved");
            if (notice) *notice = kUnsavedNotice;
            return std::make_unique<MemoryPrefStore>();
        }
        Log::error("prefs",
                   "store " + path + " is unreadable (" + reason + "); kept aside as " + keptAs + ", starting fresh");
        reset = true;
    }
    Log::error("prefs", "store " + path + " could not be opened (" + reason + "); using memory, progress will not be saved");
    if (notice) *notice = reset ? std::string(kResetNotice) + " " + std::string(kUnsavedNotice) : std::string(kUnsavedNotice);
    return std::make_unique<MemoryPrefStore>();
}

SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
    for (sqlite3_stmt* stmt : {select_, insertInt_, insertString_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

bool SqlitePrefStore::prepareStatements(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&insertInt_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 0, ?2)"},
        {&insertString_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, 1, ?2)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK) {
            error = std::string("cannot prepare statements: ") + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool SqlitePrefStore::readRow(std::string_view key, Row& row) {
    StmtReset reset(select_);
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::error("prefs", "could not read '" + std::string(key) + "' from " + path_ + " (" + sqlite3_errmsg(db_) + ")");
        return false;
    }
    const int kind = sqlite3_column_int(select_, 0);
    const int type = sqlite3_column_type(select_, 1);
    if (kind == kIntKind && type == SQLITE_INTEGER) {
        row.kind = kind;
        row.number = sqlite3_column_int64(select_, 1);
    } else if (kind == kStringKind && type == SQLITE_TEXT) {
        row.kind = kind;
        row.text = columnText(select_, 1);
    }
    return true;
}

void SqlitePrefStore::runWrite(sqlite3_stmt* stmt, std::string_view action, std::string_view key) {
    if (sqlite3_step(stmt) == SQLITE_DONE) return;
    std::string what(action);
    if (stmt != deleteAll_) what += " '" + std::string(key) + "'";
    Log::error("prefs", "could not " + what + " in " + path_ + " (" + sqlite3_errmsg(db_) + ")");
}

bool SqlitePrefStore::containsKey(std::string_view key) {
    Row row;
    return readRow(key, row);
}

std::optional<int32_t> SqlitePrefStore::findInt(std::string_view key) {
    Row row;
    if (!readRow(key, row) || row.kind != kIntKind) return std::nullopt;
    if (row.number < std::numeric_limits<int32_t>::min() || row.number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(row.number);
}

std::optional<std::string> SqlitePrefStore::findString(std::string_view key) {
    Row row;
    if (!readRow(key, row) || row.kind != kStringKind) return std::nullopt;
    return std::move(row.text);
}

void SqlitePrefStore::writeInt(std::string_view key, int32_t value) {
    // Rewriting an unchanged value would still cost an fsync.
    Row row;
    if (readRow(key, row) && row.kind == kIntKind && row.number == value) return;
    StmtReset reset(insertInt_);
    bindText(insertInt_, 1, key);
    sqlite3_bind_int64(insertInt_, 2, value);
    runWrite(insertInt_, "save", key);
}

void SqlitePrefStore::writeString(std::string_view key, std::string_view value) {
    Row row;
    if (readRow(key, row) && row.kind == kStringKind && row.text == value) return;
    StmtReset reset(insertString_);
    bindText(insertString_, 1, key);
    bindText(insertString_, 2, value);
    runWrite(insertString_, "save", key);
}

void SqlitePrefStore::eraseKey(std::string_view key) {
    StmtReset reset(delete_);
    bindText(delete_, 1, key);
    runWrite(delete_, "delete", key);
}

void SqlitePrefStore::eraseAll() {
    StmtReset reset(deleteAll_);
    runWrite(deleteAll_, "delete all keys", {});
}

} // namespace lw
