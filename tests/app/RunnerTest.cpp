// End-to-end: the real runner binary, as a player or a script would start it.
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/RunnerProcess.h"
#include "support/TempDir.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sqlite3.h>

#include <ostream>
#include <vector>

#include "platform/backends/native/SqlitePrefStore.h"

namespace fs = std::filesystem;

namespace {

using laneway_test::RunResult;

// Takes the whole command line as one string. A value holding a space or double quotes stands in
// single quotes, such as ' -5', so that it reaches the runner as one argument.
RunResult runner(const std::string& args) { return laneway_test::runRunnerArgs(args); }

// Reads in binary mode so that comparisons see the exact bytes on disk. A file that cannot be
// opened gives an empty string rather than an error, so a caller that needs the file must check
// for that.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// GoogleTest builds a new fixture object for each test, so stores, dumps and recordings left by
// one test are not seen by the next.
class Runner : public ::testing::Test {
protected:
    laneway_test::TempDir temp{"runner"};
    // Taken from temp, so it must stay declared after it: members are initialized in the order of
    // their declaration.
    fs::path dir = temp.path();
};

// The two command lines differ only in the dump path, so a difference between the dumps comes from
// the run itself and not from its arguments or from stored progress.
TEST_F(Runner, SameArgumentsGiveTheSameDumpByteForByte) {
    const std::string common = "--headless --scene Sample --frames 120 --memory-prefs --seed 7 --dump ";
    const RunResult a = runner(common + (dir / "a.json").string());
    const RunResult b = runner(common + (dir / "b.json").string());
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(b.exitCode, 0) << b.log;
    const std::string da = readFile(dir / "a.json");
    // Two missing dumps would both read as empty strings and compare equal, so the first must be
    // shown to hold something.
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, readFile(dir / "b.json"));

    // And the dump shows the sample scene having run for two seconds.
    const auto j = nlohmann::json::parse(da);
    EXPECT_EQ(j["scene"], "Sample");
    EXPECT_EQ(j["frame"], 120);
    // The checks on Blinker sit inside the search loop and would be skipped without a word if the
    // dump had no such component; this flag turns that case into a failure.
    bool sawBlinker = false;
    for (const auto& o : j["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "Blinker") {
                sawBlinker = true;
                EXPECT_EQ(c["fields"]["toggles"], 3) << "toggles at 0.5, 1.0 and 1.5 s within 2 s";
                EXPECT_EQ(c["fields"]["target"], "Stage/Light");
            }
    EXPECT_TRUE(sawBlinker);
}

// Runs one command line twice on the same store file. RunCounter must show 1 after the first run,
// which finds no store, and 2 after the second, which can only know of the first through the file.
TEST_F(Runner, StoredValuesReachTheNextRun) {
    const std::string args = "--headless --scene Sample --frames 2 --prefs " + (dir / "prefs.sqlite").string() +
                             " --dump " + (dir / "d.json").string();
    for (int expected = 1; expected <= 2; ++expected) {
        const RunResult r = runner(args);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        const auto j = nlohmann::json::parse(readFile(dir / "d.json"));
        // Stays -1 if the dump has no RunCounter, which matches neither expected value.
        int runs = -1;
        for (const auto& o : j["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "RunCounter") runs = c["fields"]["runs"];
        EXPECT_EQ(runs, expected);
    }
}

// Works on a copy of the content, since the test overwrites a scene file. The scene is valid JSON
// with a value of the wrong type, so the error must come from reading the component's field and
// not from parsing.
TEST_F(Runner, BrokenSceneGivesOneReadableErrorAndFails) {
    const fs::path content = dir / "content";
    fs::copy(LANEWAY_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        // The enclosing block closes the stream, so the text is on disk before the runner reads
        // it.
        std::ofstream out(content / "scenes" / "Sample.json", std::ios::trunc);
        out << R"({"objects": [{"name": "Stage", "components": [{"type": "Spinner", "degreesPerSecond": "fast"}]}]})";
    }
    const RunResult r = runner("--headless --scene Sample --memory-prefs --frames 1 --content " + content.string());
    EXPECT_EQ(r.exitCode, 1);
    // The message must lead to the spot: file, object, component, field and the expected form, in
    // that order.
    EXPECT_NE(r.log.find("scenes/Sample.json: object \"Stage\": component Spinner, field \"degreesPerSecond\": "
                            "expected an array of 3 numbers"),
              std::string::npos)
        << r.log;
}

// Exit code 2 stands for a command line refused for what it says, 1 for a well-formed one whose
// scene, content, input or output fails.
TEST_F(Runner, BadArgumentsAndMissingFilesAreReported) {
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Each message is a part of the expected log, not the whole of it, so wording around it may
    // change freely.
    const Case cases[] = {
        {"--headless --frames lots", 2, "--frames: expected a whole number"},
        {"--headless --dt 0", 2, "--dt: expected a frame time"},
        {"--headless --bogus", 2, "unknown option \"--bogus\""},
        {"--headless --screen 1080by1920", 2, "--screen: expected WIDTHxHEIGHT"},
        {"--headless --memory-prefs --scene NoSuchScene", 1, "no scene named \"NoSuchScene\""},
        {"--headless --memory-prefs --input /nonexistent/timeline.json", 1, "/nonexistent/timeline.json"},
        {"--headless --memory-prefs --content /nonexistent", 1, "/nonexistent/layers.json: cannot be read"},
        // Numbers that would run for ever or compute a frame count from infinity.
        {"--headless --memory-prefs --seconds inf", 2, "--seconds: expected a number of seconds"},
        {"--headless --memory-prefs --seconds 1e300", 2, "--seconds: expected a number of seconds"},
        {"--headless --memory-prefs --frames ' -5'", 2, "--frames: expected a whole number"},
        {"--headless --memory-prefs --frames 12345678901234567890123", 2, "--frames: expected a whole number"},
        {"--headless --memory-prefs --dt 1e-300", 2, "--dt: expected a frame time"},
        {"--soak +5", 2, "--soak: expected a number of missions"},
        // Input that never ends, never comes or is far too big to be a timeline.
        {"--headless --memory-prefs --input /dev/zero", 1, "/dev/zero: not a regular file"},
        {"--headless --memory-prefs --input " + (dir / "fifo").string(), 1, "fifo: not a regular file"},
        {"--headless --memory-prefs --input " + (dir / "huge.json").string(), 1, "huge.json: larger than"},
        // Output that cannot be written is a failure, not a success.
        {"--headless --memory-prefs --scene Sample --dump /dev/full", 1, "[dump] error: cannot write /dev/full"},
    };
    // Nobody ever writes to this pipe. Opening it for reading in the usual way would wait for a
    // writer, so the runner has to look at the kind of file first or this case hangs. It must
    // exist before the loop starts, or the case would test a missing file instead.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    { std::ofstream(dir / "huge.json") << "{}"; }
    // One byte more than 64 MiB, 67108865 bytes, so a limit of up to 64 MiB refuses it.
    fs::resize_file(dir / "huge.json", (std::uintmax_t(64) << 20) + 1); // sparse: takes no room
    // The checks in the loop do not stop the test, so one bad case does not hide those after it;
    // the arguments are printed to tell which one failed.
    for (const Case& c : cases) {
        const RunResult r = runner(c.args);
        EXPECT_EQ(r.exitCode, c.code) << c.args << "\n" << r.log;
        EXPECT_NE(r.log.find(c.message), std::string::npos) << c.args << "\n" << r.log;
    }
}

TEST_F(Runner, ARecordingReplaysToItsHashFromTheStateItStartedIn) {
    // Recorded on a store with progress in it; replayed on an empty one. The
    // recording holds the progress the run started from, so the replay plays
    // the same drive and ends in the same state.
    const fs::path store = dir / "progress.sqlite";
    {
        std::string notice;
        // The store lives only to the end of this block, so it is closed before the runner opens
        // the same file.
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        prefs->setString("UnlockedCars", "1_1_0_0_0_");
        prefs->setInt("TotalMoney", 12345);
    }
    // The single quotes keep the double quotes around true, so tutoShown is given as a quoted
    // string, unlike the plain numbers before it.
    const std::string mission = " --scene GameScene1 --set selectedThemeNumber=1 --set selectedLevelNumber=1"
                                " --set selectedCartoShow=1 --set 'tutoShown=\"true\"'";
    const RunResult recorded = runner("--headless --autopilot --seconds 12 --prefs " + store.string() + mission +
                                      " --record " + (dir / "drive.json").string() + " --hash");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.log;
    const auto doc = nlohmann::json::parse(readFile(dir / "drive.json"));
    // The value written to the store as TotalMoney must turn up in the recording as
    // totalGameScore; otherwise a replay on an empty store would start from other progress.
    EXPECT_EQ(doc["run"]["statics"]["StaticVariables"]["totalGameScore"], 12345) << "the stored progress, loaded first";
    const size_t at = recorded.log.find("hash: ");
    ASSERT_NE(at, std::string::npos) << recorded.log;

    // No scene, statics or duration are given here: the replay has the recording and an empty
    // store in memory, nothing else.
    const RunResult replayed = runner("--headless --memory-prefs --input " + (dir / "drive.json").string() + " --hash");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.log;
    // The 22 characters are the 6 of "hash: " and the 16 after them, so the replay's log must hold
    // the same hash text, wherever it stands.
    EXPECT_NE(replayed.log.find(recorded.log.substr(at, 22)), std::string::npos) << recorded.log << replayed.log;
}

TEST_F(Runner, InputTimelineDrivesTheRun) {
    // Escape presses reach the frame loop; the run must accept a timeline and stay deterministic.
    {
        // Both events fall within the 10 frames of the run, at frames 3 and 5. The tap is at the
        // middle of the 800 x 1280 screen that the timeline declares.
        std::ofstream out(dir / "input.json");
        out << R"({"screen": [800, 1280], "events": [{"frame": 3, "tap": [400, 640]}, {"frame": 5, "key": "Escape"}]})";
    }
    const std::string args = "--headless --scene Sample --frames 10 --memory-prefs --input " +
                             (dir / "input.json").string() + " --dump ";
    const RunResult a = runner(args + (dir / "a.json").string());
    const RunResult b = runner(args + (dir / "b.json").string());
    ASSERT_EQ(a.exitCode, 0) << a.log;
    EXPECT_EQ(readFile(dir / "a.json"), readFile(dir / "b.json"));
}

} // namespace

namespace {

// The test does not create the output folder; the runner must, since iterating over a missing
// folder throws.
TEST_F(Runner, ExportsEverySynthesizedSoundAsWav) {
    const RunResult r = runner("--export-sounds " + (dir / "sounds").string());
    ASSERT_EQ(r.exitCode, 0) << r.log;
    int wavs = 0;
    for (const auto& e : fs::directory_iterator(dir / "sounds")) {
        if (e.path().extension() != ".wav") continue;
        ++wavs;
        const std::string bytes = readFile(e.path());
        // A plain PCM WAV header takes 44 bytes, so a larger file holds something beyond it. The
        // tag "RIFF" opens the file and "WAVE" follows at byte 8, after the 4-byte size.
        ASSERT_GT(bytes.size(), 44u) << e.path();
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << e.path();
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << e.path();
    }
    EXPECT_GE(wavs, 12) << "engine, siren, hits, crash, boost, jump, jingles, click and two music loops";
}

} // namespace

namespace {

// A store file the game cannot read: the runner says so in one clear line and
// with the player's notice, keeps the bad file aside byte for byte, and the
// menu runs on a fresh store that takes the first-run progress.
struct BadStore {
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture anything; they
    // get the file to create as their argument.
    void (*make)(const fs::path& file);
    const char* reason; // start of the reason in the log line
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it, the struct would be shown as raw bytes.
void PrintTo(const BadStore& s, std::ostream* os) { *os << s.name; }

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A linear congruential generator with a fixed seed, so every run tests the same bytes. Unsigned
// arithmetic wraps at 32 bits by definition, and the top byte is taken because the low bits of
// such a generator repeat after short periods.
std::string pseudoRandomBytes(size_t n) {
    std::string bytes(n, '\0');
    uint32_t seed = 77;
    for (char& c : bytes) c = char((seed = seed * 1664525u + 1013904223u) >> 24);
    return bytes;
}

// A failed ASSERT leaves only this function, not the test that called it, which is why the test
// asks HasFatalFailure() after making the store.
void sqliteExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The four files fail at different depths: two have no SQLite header at all, the truncated one
// keeps its header but loses pages, and the last is a sound database with a foreign table. The
// reason in the log must tell these apart.
const BadStore kBadStores[] = {
    {"Truncated",
     [](const fs::path& f) {
         {
             auto store = lw::SqlitePrefStore::open(f.string(), nullptr);
             for (int i = 0; i < 8; ++i) store->setString("note." + std::to_string(i), std::string(3000, char('a' + i)));
         }
         // Runs after the inner block has closed the store, so the size is final. Eight values of
         // 3000 characters make 24000 characters of text, enough that cutting the file in half
         // takes away real data while its start survives.
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     "damaged"},
    {"ZeroFilled", [](const fs::path& f) { writeBytes(f, std::string(8192, '\0')); }, "not a SQLite database"},
    {"Garbage", [](const fs::path& f) { writeBytes(f, pseudoRandomBytes(5000)); }, "not a SQLite database"},
    {"WrongSchema",
     [](const fs::path& f) { sqliteExec(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"); },
     "wrong schema"},
};

// Joins the temporary folder of Runner with one entry of kBadStores per test.
class RunnerBadStore : public Runner, public ::testing::WithParamInterface<BadStore> {};

TEST_P(RunnerBadStore, IsReportedKeptAsideAndTheGamePlaysOnAFreshStore) {
    const fs::path prefs = dir / "prefs.sqlite";
    GetParam().make(prefs);
    if (HasFatalFailure()) return;
    // Read before the runner starts, since afterwards the same path holds the fresh store.
    const std::string oldBytes = readFile(prefs);

    const RunResult r = runner("--headless --scene Menu --seconds 1 --prefs " + prefs.string() + " --dump " +
                               (dir / "menu.json").string());
    // An unreadable store is no reason to fail: the run must end normally in spite of the error
    // line it logs.
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_NE(r.log.find("[prefs] error: store " + prefs.string() + " is unreadable (" + GetParam().reason),
              std::string::npos) << r.log;
    EXPECT_NE(r.log.find(std::string(lw::SqlitePrefStore::kResetNotice)), std::string::npos) << r.log;

    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests for a prefix. SQLite's side files, ending in -wal or
        // -journal, may be set aside along with the database and do not count as a second kept
        // copy.
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-journal"))
            kept.push_back(e.path());
    }
    ASSERT_EQ(kept.size(), 1u) << r.log;
    // Compared inside EXPECT_TRUE, so a mismatch does not pour thousands of binary bytes into the
    // test log.
    EXPECT_TRUE(readFile(kept[0]) == oldBytes) << "the kept file must hold the old bytes";

    // The menu ran, told the player in the game itself, and its progress went into the fresh store.
    ASSERT_TRUE(fs::exists(dir / "menu.json"));
    const auto dump = nlohmann::json::parse(readFile(dir / "menu.json"));
    bool told = false;
    for (const auto& o : dump["objects"])
        if (o["path"] == "StoreNotice/Text" && o["activeInScene"] == true)
            for (const auto& c : o["components"])
                told = told || c["fields"].value("text", "").starts_with("Saved progress could not be read");
    EXPECT_TRUE(told) << "the menu shows the reset notice";
    // Starts as a text that open() would not leave there, so the empty string expected below
    // proves that open() cleared it and found the new store readable.
    std::string notice = "unset";
    auto store = lw::SqlitePrefStore::open(prefs.string(), &notice);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->getString("UnlockedCars"), "0_0_0_0_0_");
    EXPECT_EQ(store->getInt("TotalGold"), 5);
}

// The entry names become part of the test names, where GoogleTest accepts letters and digits but
// no spaces or dashes; a new entry needs a unique name of that form.
INSTANTIATE_TEST_SUITE_P(Files, RunnerBadStore, ::testing::ValuesIn(kBadStores),
                         [](const ::testing::TestParamInfo<BadStore>& info) { return std::string(info.param.name); });

} // namespace
