#include "platform/backends/native/SqlitePrefStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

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

// What a row must be: kind and value consistent, ints in int32 range, so a
// hand-edited row cannot read back as something the game never wrote. The
// table's CHECK enforces it on writes; on open it picks out the rows that got
// past it (written by another program) so they alone are dropped.
constexpr const char* kValidRow = "(kind = 0 AND typeof(value) = 'integer'"
                                  "         AND value BETWEEN -2147483648 AND 2147483647)"
                                  "     OR (kind = 1 AND typeof(value) = 'text')";

std::string createTableSql() {
    return std::string("CREATE TABLE IF NOT EXISTS prefs ("
                       " key TEXT PRIMARY KEY NOT NULL,"
                       " kind INTEGER NOT NULL,"
                       " value NOT NULL,"
                       " CHECK (") +
           kValidRow + ")) WITHOUT ROWID";
}

// The rows the CHECK would refuse. A CHECK whose expression is NULL passes, so
// only a false one counts, as in SQLite's own test.
std::string badRowsWhere() { return std::string(" WHERE kind IS NULL OR value IS NULL OR NOT (") + kValidRow + ")"; }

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
    bool badRows = false; // Ready, but some rows fail the row check: drop those, keep the rest
};

// integrity_check's findings about single rows, as opposed to damaged pages.
bool isRowFinding(const std::string& line) {
    return line.rfind("CHECK constraint failed in prefs", 0) == 0 || line.rfind("NULL value in prefs.", 0) == 0;
}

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
    // A row outside the value check is reported here too; when every finding
    // is such a row, the file itself is sound and only those rows are dropped.
    std::vector<std::string> findings;
    int rc = eachRow(db, "PRAGMA integrity_check(100)", [&](sqlite3_stmt* s) { findings.push_back(columnText(s, 0)); });
    if (rc != SQLITE_OK) return failure(db, rc);
    if (findings.empty()) return {State::Unreadable, "damaged: no integrity report"};
    bool badRows = false;
    if (findings != std::vector<std::string>{"ok"}) {
        for (const std::string& line : findings)
            if (!isRowFinding(line)) return {State::Unreadable, "damaged: " + line};
        badRows = true;
    }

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
    return {State::Ready, {}, badRows};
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
    const std::string sql = "BEGIN IMMEDIATE; " + createTableSql() +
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
    // Rows outside the value check cannot be dropped from a file we may not
    // write; the copy simply leaves them out.
    const std::string select = "SELECT key, kind, value FROM prefs WHERE NOT (kind IS NULL OR value IS NULL OR NOT (" +
                               std::string(kValidRow) + "))";
    const int rc = eachRow(db, select.c_str(), [&](sqlite3_stmt* s) {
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

// "<path>.corrupt-<YYYYMMDD-HHMMSS>[-n]", a name no earlier copy has taken.
std::string asideName(const std::string& path) {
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
    return target;
}

// Moves a bad store aside and returns the new name, or empty with `error` set.
std::string keepAside(const std::string& path, std::string& error) {
    const std::string target = asideName(path);
    std::error_code ec;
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

// Copies a store that is about to be repaired aside, with its WAL, byte for
// byte; returns the copy's name, or empty with `error` set.
std::string copyAside(const std::string& path, std::string& error) {
    const std::string target = asideName(path);
    std::error_code ec;
    fs::copy_file(path, target, ec);
    if (!ec && fs::exists(path + "-wal", ec)) fs::copy_file(path + "-wal", target + "-wal", ec);
    if (ec) {
        error = ec.message();
        fs::remove(target, ec);
        fs::remove(target + "-wal", ec);
        return {};
    }
    return target;
}

// The path as an SQLite URI ("file:" and every byte that is not plainly safe
// percent-encoded), so '?', '#' or '%' in a folder name stay part of the path.
std::string uriOf(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

struct Attempt {
    Db db{};                                // set when the store is ready to use
    std::unique_ptr<PrefStore> readOnly{}; // set when the file could only be read
    bool unreadable = false;                // the file should be kept aside
    std::string reason{};                   // why the store cannot be used (or written, with readOnly)
    std::vector<std::string> dropped{};     // keys of rows that failed the row check and were dropped
    std::string droppedKeptAs{};            // where the file was copied before they were dropped
};

// The file opened only for reading and copied into memory. For a store we
// could not open for writing (a read-only folder, a full disk, a read-only
// mount): the player still sees the progress it holds. Empty when the file
// cannot be read either.
std::unique_ptr<PrefStore> readOnlyCopy(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return nullptr;
    // mode=ro reads a WAL store too when its -shm can be made or exists. In a
    // folder nobody can write, no other copy of the game can be changing the
    // file, so reading it as immutable (without any side file) is safe there.
    std::vector<std::string> uris{uriOf(path) + "?mode=ro"};
    const std::string parent = fs::path(path).parent_path().string();
    if (access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) uris.push_back(uriOf(path) + "?immutable=1");
    for (const std::string& uri : uris) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        Db db(raw);
        if (rc != SQLITE_OK) {
            error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        const Inspection found = inspect(raw);
        if (found.state != State::Ready && found.state != State::Empty) {
            error = found.reason;
            continue;
        }
        if (auto copy = copyToMemory(raw, found.state, error)) return copy;
    }
    return nullptr;
}

// A store that opened but cannot be used for writing: fall back to reading it.
Attempt fallBackToReading(const std::string& path, Attempt out) {
    std::string error;
    out.db.reset(); // let go of the file before reading it on its own
    out.readOnly = readOnlyCopy(path, error);
    return out;
}

// Rows outside the value check (another program wrote them, bypassing the
// CHECK) are dropped; every other row stays. The file as it was is copied
// aside first, as a damaged file is.
bool dropBadRows(sqlite3* db, const std::string& path, Attempt& out) {
    const std::string where = badRowsWhere();
    int rc = eachRow(db, ("SELECT key FROM prefs" + where + " ORDER BY key").c_str(),
                     [&](sqlite3_stmt* s) { out.dropped.push_back(columnText(s, 0)); });
    if (rc != SQLITE_OK) {
        out.reason = std::string("cannot list the bad rows: ") + sqlite3_errmsg(db);
        return false;
    }
    std::string error;
    out.droppedKeptAs = copyAside(path, error);
    if (out.droppedKeptAs.empty()) {
        out.reason = "bad rows, and the file could not be copied aside (" + error + ")";
        return false;
    }
    rc = exec(db, "BEGIN IMMEDIATE; DELETE FROM prefs" + where + "; COMMIT;");
    if (rc != SQLITE_OK) {
        out.reason = std::string("cannot drop the bad rows: ") + sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
        return false;
    }
    const Inspection after = inspect(db);
    if (after.state != State::Ready || after.badRows) {
        out.reason = "store does not check out after dropping the bad rows: " + after.reason;
        return false;
    }
    return true;
}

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
        db.reset();
        return fallBackToReading(path, std::move(out));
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
        db.reset();
        return fallBackToReading(path, std::move(out));
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        out.readOnly = copyToMemory(raw, found.state, out.reason);
        if (!out.readOnly) out.reason = "file is read-only and could not be copied: " + out.reason;
        return out;
    }

    if (std::string error = configure(raw); !error.empty()) {
        out.reason = std::move(error);
        db.reset();
        return fallBackToReading(path, std::move(out));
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
    if (found.badRows && !dropBadRows(raw, path, out)) {
        // Play on with what can be read; the file stays as it is.
        std::string error;
        out.readOnly = copyToMemory(raw, State::Ready, error);
        return out;
    }
    out.db = std::move(db);
    return out;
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
                if (!opened.dropped.empty()) {
                    std::string keys;
                    for (const std::string& key : opened.dropped) keys += (keys.empty() ? "'" : ", '") + key + "'";
                    Log::error("prefs", "store " + path + " had " + std::to_string(opened.dropped.size()) +
                                            " unreadable entr" + (opened.dropped.size() == 1 ? "y" : "ies") + " (" +
                                            keys + "); dropped them, kept the rest; the old file was kept aside as " +
                                            opened.droppedKeptAs);
                    if (notice) *notice = kRepairedNotice;
                }
                if (reset && notice) *notice = kResetNotice;
                return store;
            }
            break;
        }
        if (opened.readOnly) {
            Log::error("prefs", "store " + path +
                                    (opened.reason.empty() ? " is read-only" : " cannot be written (" + opened.reason + ")") +
                                    "; using a copy in memory, progress will not be saved");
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
    if (batchOpen_) batchFailed_ = true;
}

bool SqlitePrefStore::groupBroken(std::string_view key) {
    if (!batchOpen_ || !batchFailed_) return false;
    Log::error("prefs", "not saving '" + std::string(key) + "': an earlier write of its group failed");
    return true;
}

void SqlitePrefStore::beginBatch() {
    batchFailed_ = false;
    // IMMEDIATE takes the write lock now (waiting out the busy timeout), so
    // the commit cannot fail on a second copy of the game writing meanwhile.
    batchOpen_ = exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!batchOpen_)
        Log::error("prefs", "could not start a group of writes in " + path_ + " (" + sqlite3_errmsg(db_) +
                                "); its writes are saved one by one");
}

void SqlitePrefStore::commitBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (!batchFailed_ && exec(db_, "COMMIT") == SQLITE_OK) return;
    const std::string why = batchFailed_ ? std::string("one of its writes failed") : sqlite3_errmsg(db_);
    // Some errors end the transaction by themselves; roll back only one still open.
    if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    batchFailed_ = false;
    Log::error("prefs", "could not save a group of writes in " + path_ + " (" + why + "); none of it was saved");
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
    if (groupBroken(key)) return;
    // Rewriting an unchanged value would still cost an fsync.
    Row row;
    if (readRow(key, row) && row.kind == kIntKind && row.number == value) return;
    StmtReset reset(insertInt_);
    bindText(insertInt_, 1, key);
    sqlite3_bind_int64(insertInt_, 2, value);
    runWrite(insertInt_, "save", key);
}

void SqlitePrefStore::writeString(std::string_view key, std::string_view value) {
    if (groupBroken(key)) return;
    Row row;
    if (readRow(key, row) && row.kind == kStringKind && row.text == value) return;
    StmtReset reset(insertString_);
    bindText(insertString_, 1, key);
    bindText(insertString_, 2, value);
    runWrite(insertString_, "save", key);
}

void SqlitePrefStore::eraseKey(std::string_view key) {
    if (groupBroken(key)) return;
    StmtReset reset(delete_);
    bindText(delete_, 1, key);
    runWrite(delete_, "delete", key);
}

void SqlitePrefStore::eraseAll() {
    if (groupBroken("*")) return;
    StmtReset reset(deleteAll_);
    runWrite(deleteAll_, "delete all keys", {});
}

} // namespace lw
