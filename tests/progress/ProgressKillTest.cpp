// The progress record on the real SQLite store, with the writing process
// killed (SIGKILL, as the OS kills a game) at random moments, a thousand times.
// After every kill the store must open without being reset, every key of the
// record must hold either the value it had before that run or the one the run
// was writing, and no other key may have appeared.
//
// Each run is a forked child that opens the store the way the game does,
// loads the record (UnlockSetter), then writes the next generation of every
// record key in a shuffled order, reporting each write on a pipe only after
// the setter returned. The parent knows the order, so for a child that
// reported n writes: the first n keys hold new values, key n may hold either,
// and every later key still holds its old value.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/backends/native/SqlitePrefStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefTestFiles.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/StaticVariables.h"
#include "progress/UnlockSetter.h"

namespace {

using Value = std::variant<int32_t, std::string>;

enum class Kind { Int, FiveEntries, Flag };
struct RecordKey {
    const char* name;
    Kind kind;
};

// Every key of the progress record (UnlockSetter writes them on a first run).
const RecordKey kRecord[] = {
    {"UnlockedCars", Kind::FiveEntries},        {"UnlockedTheme1Stars", Kind::FiveEntries},
    {"UnlockedTheme2Stars", Kind::FiveEntries}, {"UnlockedTheme3Stars", Kind::FiveEntries},
    {"Theme1UnlockedLevels", Kind::Int},        {"Theme2UnlockedLevels", Kind::Int},
    {"Theme3UnlockedLevels", Kind::Int},        {"TotalGold", Kind::Int},
    {"TotalMoney", Kind::Int},                  {"StuntLevelStars", Kind::Int},
    {"DestroyLevelStars", Kind::Int},           {"GetAwayLevelStars", Kind::Int},
    {"TutorialShown", Kind::Flag},              {"GarageTutorialShown", Kind::Flag},
    {"CurrentlyUsingCar", Kind::Int},           {"SubmitScore", Kind::Int},
    {"RatePopShown", Kind::Flag},
};
constexpr int kKeys = int(std::size(kRecord));

// What generation `gen` (1, 2, ...) writes into key `k`; differs from gen - 1.
Value valueOf(int gen, int k) {
    switch (kRecord[k].kind) {
    case Kind::Int: return int32_t(gen * 1000 + k);
    case Kind::Flag: return std::string(gen % 2 ? "true" : "false");
    case Kind::FiveEntries: break;
    }
    return FiveEntryText::Encode({gen % 4, (gen + k) % 4, gen, k, 1});
}

std::vector<int> orderOf(int gen) {
    std::vector<int> order(kKeys);
    for (int k = 0; k < kKeys; ++k) order[size_t(k)] = k;
    std::shuffle(order.begin(), order.end(), std::mt19937(uint32_t(gen)));
    return order;
}

Value readKey(lw::PrefStore& store, int k) {
    if (kRecord[k].kind == Kind::Int) return store.getInt(kRecord[k].name, -1);
    return store.getString(kRecord[k].name, "<missing>");
}

std::string show(const Value& v) {
    return std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v)) : '"' + std::get<std::string>(v) + '"';
}

// The keys the file holds, read past the store so that nothing is hidden.
std::vector<std::string> keysInFile(const std::string& path) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return keys;
}

// The child: the game's start (store, record) and one generation of writes.
[[noreturn]] void writeGeneration(const std::string& path, int gen, int reportFd) {
    lw::Log::setQuiet(true);
    std::string notice;
    lw::Prefs::install(lw::SqlitePrefStore::open(path, &notice));
    if (!notice.empty()) _exit(3);
    {
        lw::World world;
        world.createObject("Progress")->add<UnlockSetter>();
    }
    for (int k : orderOf(gen)) {
        const Value v = valueOf(gen, k);
        if (const auto* i = std::get_if<int32_t>(&v))
            lw::Prefs::setInt(kRecord[k].name, *i);
        else
            lw::Prefs::setString(kRecord[k].name, std::get<std::string>(v));
        const char written = char(k);
        if (write(reportFd, &written, 1) != 1) _exit(2);
    }
    _exit(0);
}

TEST(ProgressKill, EveryKeyHoldsItsOldOrNewValueAfterAThousandKills) {
    lw::test::PrefTestDir dir;
    const std::string path = dir.file("prefs.sqlite");

    // Generation 0: a first run, exactly as the game starts on a new store.
    StaticVariables::Reset();
    lw::Prefs::install(lw::SqlitePrefStore::open(path, nullptr));
    {
        lw::World world;
        world.createObject("Progress")->add<UnlockSetter>();
    }
    std::vector<Value> state(kKeys);
    for (int k = 0; k < kKeys; ++k) state[size_t(k)] = readKey(lw::Prefs::store(), k);
    lw::Prefs::install(nullptr);
    std::vector<std::string> names;
    for (const RecordKey& key : kRecord) names.emplace_back(key.name);
    std::sort(names.begin(), names.end());
    ASSERT_EQ(keysInFile(path), names) << "the first run should write exactly the record's keys";

    // How long a whole run takes here (opening, the record, every write) on a
    // store of its own: the kills are spread over that span, whatever the disk.
    int64_t runMicros = 0, writeMicros = 0; // the whole run; from the first write's return to the end
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto started = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(fds[0]);
            writeGeneration(dir.file("timing.sqlite"), 1, fds[1]);
        }
        close(fds[1]);
        auto firstWrite = started;
        for (char c; read(fds[0], &c, 1) == 1;)
            if (firstWrite == started) firstWrite = std::chrono::steady_clock::now();
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer failed on a fresh store";
        const auto ended = std::chrono::steady_clock::now();
        runMicros = std::chrono::duration_cast<std::chrono::microseconds>(ended - started).count();
        writeMicros = std::chrono::duration_cast<std::chrono::microseconds>(ended - firstWrite).count();
    }
    const uint32_t runSpan = uint32_t(std::max<int64_t>(runMicros, 50));
    // The writes' span follows the runs as they go: one measured run can be
    // slower than the rest on a loaded machine (a long fsync), and kills drawn
    // from too long a span land after the last write. A kill that came too
    // late shortens the span; one that landed among the writes lengthens it a
    // little, so the kills keep reaching the later writes too.
    double writeSpan = double(std::max<int64_t>(writeMicros, 50));

    std::mt19937 rng(20260401);
    constexpr int kKills = 1000;
    int landedMidWrite = 0;
    for (int gen = 1; gen <= kKills; ++gen) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(fds[0]);
            writeGeneration(path, gen, fds[1]);
        }
        close(fds[1]);
        // A quarter of the kills land at any moment from the start (opening,
        // loading the record, the first write); the rest while the writes go on.
        std::vector<char> reported;
        if (rng() % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % runSpan));
        } else {
            char first;
            if (read(fds[0], &first, 1) == 1) reported.push_back(first);
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % uint32_t(writeSpan)));
        }
        const bool waitedForWrites = !reported.empty();
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        for (char c; read(fds[0], &c, 1) == 1;) reported.push_back(c);
        close(fds[0]);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "writer failed: " << WEXITSTATUS(status);
        const size_t n = reported.size();
        landedMidWrite += n > 0 && n < size_t(kKeys);
        if (waitedForWrites) writeSpan = std::max(50.0, n >= size_t(kKeys) ? writeSpan * 0.9 : writeSpan * 1.02);

        std::string notice = "unset";
        auto store = lw::SqlitePrefStore::open(path, &notice);
        ASSERT_EQ(notice, "") << "after kill " << gen << " the store was not usable";
        const std::vector<int> order = orderOf(gen);
        for (size_t i = 0; i < order.size(); ++i) {
            const int k = order[i];
            ASSERT_EQ(reported.size() > i ? int(reported[i]) : k, k) << "the writer's order is not the test's";
            const Value now = readKey(*store, k), before = state[size_t(k)], after = valueOf(gen, k);
            if (i < n)
                ASSERT_EQ(now, after) << "kill " << gen << ": reported write of " << kRecord[k].name << " lost";
            else if (i == n)
                ASSERT_TRUE(now == before || now == after) << "kill " << gen << ": " << kRecord[k].name << " holds "
                                                            << show(now) << ", neither " << show(before) << " nor "
                                                            << show(after);
            else
                ASSERT_EQ(now, before) << "kill " << gen << ": " << kRecord[k].name << " changed before its write";
            state[size_t(k)] = now;
        }
        store.reset();
        ASSERT_EQ(keysInFile(path), names) << "kill " << gen << " left other keys in the store";
    }
    // The test means nothing if the kills never landed between two writes.
    EXPECT_GT(landedMidWrite, kKills / 4) << "only " << landedMidWrite << " kills landed in the middle of a run of writes"
                                          << " (a whole run takes " << runMicros << " µs, its writes " << writeMicros << " µs)";

    // The game reads back what the store holds.
    StaticVariables::Reset();
    lw::Prefs::install(lw::SqlitePrefStore::open(path, nullptr));
    {
        lw::World world;
        world.createObject("Progress")->add<UnlockSetter>();
    }
    EXPECT_EQ(StaticVariables::totalGameScore, std::get<int32_t>(state[8]));
    EXPECT_EQ(StaticVariables::unlockedCarString, std::get<std::string>(state[0]));
    lw::Prefs::install(nullptr);
    StaticVariables::Reset();
}

} // namespace
