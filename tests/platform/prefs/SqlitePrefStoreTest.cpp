// The SQLite store on disk: other connections and processes, kills mid-write,
// damaged files, and paths that cannot hold a store.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "platform/backends/native/SqlitePrefStore.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefTestFiles.h"

namespace lw {
namespace {
namespace fs = std::filesystem;
using namespace std::string_literals;
using test::readBytes;
using test::writeBytes;

std::string garbage(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}

// A closed, healthy store spanning several pages, so that truncating it cuts
// into the table and the schema sits alone on page 1.
void writeHealthyStore(const std::string& path) {
    auto store = SqlitePrefStore::open(path, nullptr);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    for (int i = 0; i < 12; ++i) store->setString("lap." + std::to_string(i), std::string(3000, char('a' + i)));
    store.reset();
    ASSERT_FALSE(fs::exists(path + "-wal")) << "closing should checkpoint everything into the main file";
}

// Same-length text replacement inside page 1, where SQLite keeps the schema.
void patchSchema(const std::string& path, const std::string& from, const std::string& to) {
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 4096u);
    size_t replaced = 0;
    for (size_t at = bytes.find(from); at != std::string::npos && at < 4096; at = bytes.find(from, at + 1)) {
        bytes.replace(at, from.size(), to);
        ++replaced;
    }
    ASSERT_GT(replaced, 0u) << from << " not found in the schema page";
    writeBytes(path, bytes);
}

// The header keeps user_version at offset 60 and application_id at 68, big-endian.
void patchHeaderInt(const std::string& path, size_t offset, uint32_t value) {
    std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), 100u);
    for (int i = 0; i < 4; ++i) bytes[offset + size_t(i)] = char(value >> (24 - 8 * i));
    writeBytes(path, bytes);
}

void truncateTo(const std::string& path, size_t size) { fs::resize_file(path, size); }

// Kills and reaps a forked child if the test bails out before doing so.
struct ChildGuard {
    pid_t pid = -1;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

class SqlitePrefStoreTest : public testing::Test {
protected:
    std::unique_ptr<PrefStore> open(std::string* notice = nullptr) { return SqlitePrefStore::open(path_, notice); }

    // Files the store moved aside, without their -wal/-journal companions.
    std::vector<std::string> keptAside() const {
        std::vector<std::string> kept;
        static const std::regex name(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("prefs.sqlite.corrupt-", 0) != 0) continue;
            if (file.ends_with("-wal") || file.ends_with("-journal")) continue;
            EXPECT_TRUE(std::regex_match(file, name)) << file;
            kept.push_back(entry.path().string());
        }
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    test::PrefTestDir dir_;
    std::string path_ = dir_.file("prefs.sqlite");
};

TEST_F(SqlitePrefStoreTest, CreatesMissingFoldersSilently) {
    const std::string nested = dir_.file("a/b/c/prefs.sqlite");
    LogCapture cap;
    std::string notice = "stale";
    auto store = SqlitePrefStore::open(nested, &notice);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->ok());
    EXPECT_EQ(notice, "");
    EXPECT_EQ(cap.text(), "");
    store->setInt("coins", 3);
    store.reset();
    EXPECT_EQ(SqlitePrefStore::open(nested, nullptr)->getInt("coins"), 3);
}

// A crash between creating the file and writing the schema leaves 0 bytes;
// that is a new store, not a damaged one.
TEST_F(SqlitePrefStoreTest, EmptyFileIsANewStore) {
    writeBytes(path_, "");
    LogCapture cap;
    std::string notice = "stale";
    auto store = open(&notice);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(cap.text(), "");
    EXPECT_TRUE(keptAside().empty());
    store->setString("car", "coupe");
    EXPECT_EQ(store->getString("car"), "coupe");
}

// Reads go to the file, not a cache: a second connection's writes show at once.
TEST_F(SqlitePrefStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
    auto first = open();
    auto second = open();
    first->setInt("coins", 10);
    EXPECT_EQ(second->getInt("coins"), 10);
    second->setString("coins", "ten");
    EXPECT_EQ(first->getInt("coins", -1), -1);
    EXPECT_EQ(first->getString("coins"), "ten");
    second->deleteAll();
    EXPECT_FALSE(first->hasKey("coins"));
}

TEST_F(SqlitePrefStoreTest, WritesFromAKilledSecondProcessSurvive) {
    open()->setInt("before", 1);

    ChildGuard child{fork()};
    ASSERT_NE(child.pid, -1);
    if (child.pid == 0) {
        auto store = SqlitePrefStore::open(path_, nullptr);
        if (store->getInt("before") != 1) _exit(3);
        store->setInt("coins", 250);
        store->setString("car", "hatchback");
        store->deleteKey("before");
        // Die without closing anything, as when the OS kills the game.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child failed with status " << status;

    std::string notice = "unset";
    auto store = open(&notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->getInt("coins"), 250);
    EXPECT_EQ(store->getString("car"), "hatchback");
    EXPECT_FALSE(store->hasKey("before"));
}

// The child reports each write only after the setter returned; whatever moment
// the kill lands, every reported write is there and the file opens cleanly.
TEST_F(SqlitePrefStoreTest, KillingAWriterKeepsEveryWriteThatReturned) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ChildGuard child{fork()};
    ASSERT_NE(child.pid, -1);
    if (child.pid == 0) {
        close(pipeFds[0]);
        auto store = SqlitePrefStore::open(path_, nullptr);
        for (int32_t i = 1; i < 1000000; ++i) {
            store->setInt("counter", i);
            store->setString("label", "lap " + std::to_string(i));
            if (write(pipeFds[1], &i, sizeof i) != ssize_t(sizeof i)) _exit(2);
        }
        _exit(0);
    }
    close(pipeFds[1]);
    int32_t last = 0;
    while (last < 20) {
        if (read(pipeFds[0], &last, sizeof last) != ssize_t(sizeof last)) break;
    }
    ASSERT_EQ(last, 20) << "writer stopped early";
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    child.pid = -1;
    for (int32_t value = 0; read(pipeFds[0], &value, sizeof value) == ssize_t(sizeof value);) last = value;
    close(pipeFds[0]);

    std::string notice = "unset";
    auto store = open(&notice);
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(keptAside().empty());
    const int32_t counter = store->getInt("counter");
    EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last reported " << last;
    const std::string label = store->getString("label");
    EXPECT_TRUE(label == "lap " + std::to_string(last) || label == "lap " + std::to_string(last + 1)) << label;
}

struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason; // expected start of the reason in the log line
};

void PrintTo(const BadFile& file, std::ostream* os) { *os << file.name; }

const BadFile kBadFiles[] = {
    {"ZeroFilled", [](const std::string& p) { writeBytes(p, std::string(8192, '\0')); }, "not a SQLite database"},
    {"RandomBytes", [](const std::string& p) { writeBytes(p, garbage(6000, 7)); }, "not a SQLite database"},
    {"TextFile", [](const std::string& p) { writeBytes(p, "coins=120\nbest=3\n"); }, "not a SQLite database"},
    {"GarbageAfterHeader", [](const std::string& p) { writeBytes(p, "SQLite format 3\0"s + garbage(8000, 9)); },
     "not a SQLite database"},
    {"TruncatedToHalf",
     [](const std::string& p) {
         writeHealthyStore(p);
         truncateTo(p, fs::file_size(p) / 2);
     },
     "damaged"},
    {"TruncatedInHeader",
     [](const std::string& p) {
         writeHealthyStore(p);
         truncateTo(p, 60);
     },
     "damaged"},
    // Page 1 and the schema are intact; only a full integrity check sees this.
    {"OverwrittenDataPage",
     [](const std::string& p) {
         writeHealthyStore(p);
         std::string bytes = readBytes(p);
         ASSERT_GE(bytes.size(), 4u * 4096u);
         bytes.replace(2 * 4096, 4096, garbage(4096, 5));
         writeBytes(p, bytes);
     },
     "damaged"},
    {"OtherAppsDatabase",
     [](const std::string& p) {
         writeHealthyStore(p);
         patchSchema(p, "prefs", "other");
         patchHeaderInt(p, 60, 0);
         patchHeaderInt(p, 68, 0);
     },
     "wrong schema: not a prefs store"},
    {"RenamedTable", [](const std::string& p) {
         writeHealthyStore(p);
         patchSchema(p, "prefs", "other");
     },
     "wrong schema: unexpected tables"},
    {"RenamedColumn",
     [](const std::string& p) {
         writeHealthyStore(p);
         patchSchema(p, "kind", "sort");
     },
     "wrong schema: unexpected columns"},
    {"NewerFormat",
     [](const std::string& p) {
         writeHealthyStore(p);
         patchHeaderInt(p, 60, 7);
     },
     "wrong schema: format 7"},
};

class SqlitePrefStoreBadFile : public SqlitePrefStoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(SqlitePrefStoreBadFile, IsKeptAsideAndReplacedByAFreshStore) {
    GetParam().make(path_);
    if (HasFatalFailure()) return;
    const std::string oldBytes = readBytes(path_);

    LogCapture cap;
    std::string notice;
    auto store = open(&notice);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << cap.text();
    const auto kept = keptAside();
    ASSERT_EQ(kept.size(), 1u) << cap.text();
    EXPECT_TRUE(cap.contains("[prefs] error: store " + path_ + " is unreadable (" + GetParam().reason)) << cap.text();
    EXPECT_TRUE(cap.contains("); kept aside as " + kept[0] + ", starting fresh\n")) << cap.text();
    EXPECT_EQ(notice, SqlitePrefStore::kResetNotice);
    EXPECT_TRUE(readBytes(kept[0]) == oldBytes) << "the kept file must hold the old bytes";

    EXPECT_FALSE(store->hasKey("lap.0"));
    store->setInt("coins", 5);
    store.reset();
    notice = "unset";
    store = open(&notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_EQ(keptAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefStoreBadFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A WAL left next to a bad file belongs to it; left in place, SQLite could
// replay it into the fresh store.
TEST_F(SqlitePrefStoreTest, SideFilesOfABadFileGoWithIt) {
    writeBytes(path_, garbage(4096, 3));
    writeBytes(path_ + "-wal", "wal of the bad file");
    writeBytes(path_ + "-shm", std::string(32768, '\1'));
    auto store = open();
    const auto kept = keptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readBytes(kept[0] + "-wal"), "wal of the bad file");
    EXPECT_FALSE(fs::exists(kept[0] + "-shm"));
    store->setInt("coins", 1);
    store.reset();
    std::string notice = "unset";
    EXPECT_EQ(open(&notice)->getInt("coins"), 1);
    EXPECT_EQ(notice, "");
}

TEST_F(SqlitePrefStoreTest, EachBadFileIsKeptSeparately) {
    const std::string first = "first bad file";
    const std::string second = garbage(5000, 11);
    writeBytes(path_, first);
    open(nullptr);
    writeBytes(path_, second);
    auto store = open(nullptr);
    EXPECT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
    std::set<std::string> contents;
    for (const auto& file : keptAside()) contents.insert(readBytes(file));
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

// Runs SQL on the file past the store (a second connection, as another program).
void rawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// An int as the file holds it, read past the store (the trigger below would
// make the store's own open set the file aside).
int64_t rawInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    int64_t value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

// A group is one transaction: nobody else sees any of it before its end, and
// its own reads see its writes.
TEST_F(SqlitePrefStoreTest, AGroupLandsWholeAtItsEnd) {
    auto store = open();
    auto other = open();
    store->setInt("coins", 1);
    store->beginGroup();
    store->setInt("coins", 2);
    store->beginGroup(); // nested: only the outer end commits
    store->setString("car", "coupe");
    store->endGroup();
    EXPECT_EQ(store->getInt("coins"), 2);
    EXPECT_EQ(store->getString("car"), "coupe");
    EXPECT_EQ(other->getInt("coins"), 1);
    EXPECT_FALSE(other->hasKey("car"));
    store->endGroup();
    EXPECT_EQ(other->getInt("coins"), 2);
    EXPECT_EQ(other->getString("car"), "coupe");
}

// A write that fails inside a group takes the whole group with it: the rest
// of it is not saved one by one, and what came before it is rolled back.
TEST_F(SqlitePrefStoreTest, AGroupWithAFailedWriteIsRolledBackWhole) {
    auto store = open();
    store->setInt("coins", 1);
    store->setInt("gold", 1);
    rawSql(path_, "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'stars'"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    LogCapture cap;
    store->beginGroup();
    store->setInt("coins", 2);
    store->setInt("stars", 3);
    store->setInt("gold", 2);
    store->endGroup();
    EXPECT_TRUE(cap.contains("could not save 'stars'")) << cap.text();
    EXPECT_TRUE(cap.contains("none of it was saved")) << cap.text();
    EXPECT_EQ(rawInt(path_, "coins"), 1);
    EXPECT_EQ(rawInt(path_, "gold"), 1);
    EXPECT_EQ(rawInt(path_, "stars"), -1);
    EXPECT_EQ(store->getInt("coins"), 1);
    store->setInt("coins", 5); // the next write stands on its own again
    EXPECT_EQ(rawInt(path_, "coins"), 5);
}

// A row another program wrote past the value check costs that row only: the
// others stay, the file as it was is kept aside, the player is told.
TEST_F(SqlitePrefStoreTest, RowsOutsideTheValueCheckAreDroppedAndTheRestKept) {
    {
        auto store = open();
        store->setInt("TotalGold", 12);
        store->setString("UnlockedCars", "1_0_0_0_0_");
        store->setInt("StuntLevelStars", 4);
    }
    rawSql(path_, "PRAGMA ignore_check_constraints=ON;"
                  "INSERT INTO prefs VALUES ('TotalMoney', 0, 1e30);"
                  "INSERT INTO prefs VALUES ('SubmitScore', 0, 1099511627776);"
                  "INSERT INTO prefs VALUES ('CurrentlyUsingCar', 0, '2');"
                  "INSERT INTO prefs VALUES ('Sound', 1, x'4f6e');"
                  "INSERT INTO prefs VALUES ('health', 7, 3);");
    const std::string oldBytes = readBytes(path_);
    LogCapture cap;
    std::string notice;
    auto store = open(&notice);
    ASSERT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << cap.text();
    EXPECT_EQ(notice, SqlitePrefStore::kRepairedNotice);
    const auto kept = keptAside();
    ASSERT_EQ(kept.size(), 1u) << cap.text();
    EXPECT_TRUE(cap.contains("[prefs] error: store " + path_ +
                             " had 5 unreadable entries ('CurrentlyUsingCar', 'Sound', 'SubmitScore', 'TotalMoney',"
                             " 'health'); dropped them, kept the rest; the old file was kept aside as " +
                             kept[0] + "\n"))
        << cap.text();
    EXPECT_TRUE(readBytes(kept[0]) == oldBytes) << "the kept file must hold the old bytes";
    EXPECT_TRUE(fs::exists(path_)) << "the store itself stays in place";
    EXPECT_EQ(store->getInt("TotalGold"), 12);
    EXPECT_EQ(store->getString("UnlockedCars"), "1_0_0_0_0_");
    EXPECT_EQ(store->getInt("StuntLevelStars"), 4);
    for (const char* dropped : {"TotalMoney", "SubmitScore", "CurrentlyUsingCar", "Sound", "health"})
        EXPECT_FALSE(store->hasKey(dropped)) << dropped;
    store->setInt("TotalMoney", 300);
    store.reset();
    notice = "unset";
    store = open(&notice);
    EXPECT_EQ(notice, "") << "repaired once, the store is sound";
    EXPECT_EQ(store->getInt("TotalMoney"), 300);
    EXPECT_EQ(keptAside().size(), 1u);
}

// A folder the player cannot write (a read-only mount, a folder of another
// user): the progress in it is read into memory and the game plays on, telling
// the player it will not be kept. Root writes anywhere, so the test drops to
// an ordinary user for the open.
TEST_F(SqlitePrefStoreTest, AStoreInAReadOnlyFolderIsReadIntoMemory) {
    {
        auto store = open();
        store->setInt("TotalMoney", 4200);
        store->setString("UnlockedCars", "1_1_0_0_0_");
    }
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
    const std::string before = readBytes(path_);
    // The file itself stays writable: only the folder (where SQLite keeps its
    // journal) is not.
    fs::permissions(path_, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    ChildGuard child{fork()};
    ASSERT_NE(child.pid, -1);
    if (child.pid == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        std::string report;
        {
            LogCapture cap;
            std::string notice;
            auto store = SqlitePrefStore::open(path_, &notice);
            report = notice + "|" + std::to_string(store->getInt("TotalMoney")) + "|" + store->getString("UnlockedCars") +
                     "|" + (dynamic_cast<SqlitePrefStore*>(store.get()) ? "sqlite" : "memory");
            store->setInt("TotalMoney", 5000);
            report += "|" + std::to_string(store->getInt("TotalMoney")) + "|" + cap.text();
        }
        if (write(pipeFds[1], report.data(), report.size()) != ssize_t(report.size())) _exit(2);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    child.pid = -1;
    fs::permissions(dir_.path(), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child failed with status " << status;
    const std::string expected = std::string(SqlitePrefStore::kUnsavedNotice) + "|4200|1_1_0_0_0_|memory|5000|";
    EXPECT_EQ(report.substr(0, std::min(report.size(), expected.size())), expected) << report;
    EXPECT_NE(report.find("[prefs] error: store " + path_ + " cannot be written ("), std::string::npos) << report;
    EXPECT_NE(report.find("; using a copy in memory, progress will not be saved"), std::string::npos) << report;
    EXPECT_TRUE(readBytes(path_) == before) << "the file is never changed";
    EXPECT_TRUE(keptAside().empty());
}

TEST_F(SqlitePrefStoreTest, UnusablePathFallsBackToMemory) {
    const std::string folderInTheWay = dir_.file("folder");
    fs::create_directory(folderInTheWay);
    writeBytes(dir_.file("blocker"), "a file where a folder should be");
    for (const std::string& path : {folderInTheWay, dir_.file("blocker/prefs.sqlite")}) {
        SCOPED_TRACE(path);
        LogCapture cap;
        std::string notice;
        auto store = SqlitePrefStore::open(path, &notice);
        ASSERT_TRUE(store && store->ok());
        EXPECT_EQ(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr);
        EXPECT_TRUE(cap.contains("[prefs] error: store " + path + " could not be opened (")) << cap.text();
        EXPECT_TRUE(cap.contains("using memory, progress will not be saved")) << cap.text();
        EXPECT_EQ(notice, SqlitePrefStore::kUnsavedNotice);
        store->setInt("coins", 9);
        EXPECT_EQ(store->getInt("coins"), 9);
    }
    EXPECT_TRUE(fs::is_directory(folderInTheWay)) << "a folder is never moved aside";
    EXPECT_EQ(readBytes(dir_.file("blocker")), "a file where a folder should be");
}

} // namespace
} // namespace lw
