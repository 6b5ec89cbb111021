// End-to-end: whole drives of the sample missions in the runner binary, with
// swipe timelines (tests/app/drives/) that win each one and that crash into
// an obstacle. It starts the native runner binary, so the browser build
// leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#include "platform/backends/native/SqlitePrefStore.h"

#include "app/RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
using laneway_test::RunResult;

// One row of the drive table: what to play and what the run must leave in its dump and log.
struct Drive {
    const char* timeline; // in tests/app/drives
    int theme;
    double seconds;
    const char* status;   // the mission manager's at the end
    const char* lastContact;
    int contacts;         // log lines of the kind below
    const char* contactKind;
    int score;
};

// Gives each test an empty directory for its stores and dump, and the helpers that start the
// runner and read its results.
class SampleDrives : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directories. Clearing the directory first matters because a killed run never reaches
        // TearDown, and a later process can get the same id.
        dir = fs::path(::testing::TempDir()) / ("laneway-sample-drives-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The runner on the driving scene with these arguments; the dump is read back.
    RunResult runner(const std::string& args) {
        return laneway_test::runRunner("--scene GameScene1 " + args, dir / "dump.json");
    }
    // Plays one row on mission 1 of its theme. The tutorial flag is preset to "true", so no prompt
    // interrupts the timeline and the flag has no reason to be saved.
    RunResult run(const Drive& d, const fs::path& store) {
        return runner("--seconds " + std::to_string(d.seconds) + " --prefs " + store.string() + " --input " +
                      (fs::path(LANEWAY_TEST_DIR) / "app" / "drives" / d.timeline).string() +
                      " --set selectedThemeNumber=" + std::to_string(d.theme) +
                      " --set selectedLevelNumber=1 --set selectedCartoShow=1 --set 'tutoShown=\"true\"'");
    }
    // Points into the given dump, so the dump must outlive the result. Null means no object
    // carries a GameManager, which the callers read as the driving scene having been left.
    static const nlohmann::json* missionManager(const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "GameManager") return &c["fields"];
        return nullptr;
    }
    static int count(const std::string& log, const std::string& needle) {
        int n = 0;
        // Advances by one character after each match, so overlapping matches would count too. The
        // needle must not be empty.
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(SampleDrives, EachSampleMissionIsWonByItsTimelineAndLostAtAnObstacle) {
    // Each theme has a win and a crash. The crash rows pin the score gathered up to the obstacle,
    // so a changed track or contact rule shows up even if the run still fails as expected.
    const Drive drives[] = {
        {"stunts1-win.json", 1, 40.0, "completed", "EndTriggerEndTriggerEndTrigger1", 5, "[car] Jumpheare", 2400},
        {"stunts1-crash.json", 1, 20.0, "failed", "ObstacleObstacleObstacle2", 2, "[car] Jumpheare", 1000},
        {"getaway1-win.json", 2, 45.0, "completed", "EndTriggerEndTriggerEndTrigger1", 0, "[car] BackSide", 400},
        {"getaway1-crash.json", 2, 29.0, "failed", "ObstacleObstacleObstacle2", 1, "[car] BackSide", 0},
        {"destruction1-win.json", 3, 50.0, "completed", "EndTriggerEndTriggerEndTrigger1", 4, "[car] BackSide", 1400},
        {"destruction1-crash.json", 3, 26.5, "failed", "ObstacleObstacleObstacle2", 2, "[car] BackSide", 400},
    };
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.timeline);
        // A store per drive: the win of a theme writes its unlock key, and the crash that follows
        // must find that key absent.
        const fs::path store = dir / (std::string(d.timeline) + ".sqlite");
        const RunResult r = run(d, store);
        // A failed ASSERT leaves the whole test, so the remaining drives are not run; the EXPECT
        // checks below let the loop go on.
        ASSERT_EQ(r.exitCode, 0) << r.log;
        const nlohmann::json* gm = missionManager(r.dump);
        ASSERT_NE(gm, nullptr) << "still in the driving scene\n" << r.log;
        EXPECT_EQ((*gm)["_status"], d.status) << r.log;
        EXPECT_EQ((*gm)["currentScore"], d.score);
        // The run met its last track object and nothing after it.
        const size_t last = r.log.rfind("[car] ");
        ASSERT_NE(last, std::string::npos) << r.log;
        // Skips the six characters of "[car] " and compares only as many as the expected name has,
        // so the line may continue after the name.
        EXPECT_EQ(r.log.compare(last + 6, std::string(d.lastContact).size(), d.lastContact), 0) << r.log;
        EXPECT_EQ(count(r.log, d.contactKind), d.contacts) << r.log;
        // The std::string makes this a comparison of text; two plain char pointers would compare
        // addresses. A lost run has exactly one obstacle contact, a won run none.
        EXPECT_EQ(count(r.log, "[car] Obstacle"), d.status == std::string("failed") ? 1 : 0);

        // A win records the mission as completed, in the record and in the store.
        const bool won = d.status == std::string("completed");
        const std::string key = "Theme" + std::to_string(d.theme) + "UnlockedLevels";
        // The dump's counter and the stored key are checked separately: a win could reach memory
        // without being saved. After a crash the counter is 0 and the key does not exist at all.
        EXPECT_EQ(r.dump["statics"]["StaticVariables"]["theme" + std::to_string(d.theme) + "CompletedLevels"], won ? 1 : 0);
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        EXPECT_EQ(prefs->hasKey(key), won) << key;
        if (won) {
            // The default of -1 cannot be mistaken for a stored count.
            EXPECT_EQ(prefs->getInt(key, -1), 1) << key;
        }
        // Getting the default "?" back shows that the key is absent.
        EXPECT_EQ(prefs->getString("TutorialShown", "?"), "?") << "the flag was already \"true\": not written again";
    }
}

// Covers the way out when a mission number passes the range check of no level table: the error is
// logged once and the scene changes.
TEST_F(SampleDrives, AMissionWithoutALevelGoesBackToTheGarageThroughTheLoadingScreen) {
    // Each theme has five missions: a sixth has no level description.
    const RunResult r = runner("--seconds 3.5 --memory-prefs --set selectedThemeNumber=2 --set selectedLevelNumber=6");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(count(r.log, "[levels] error: no level description for theme 2 mission 6; back to the garage"), 1)
        << r.log;
    // The run stops while the loading screen is still up, so the garage appears only as the scene
    // to be opened next.
    EXPECT_EQ(r.dump["scene"], "Loading");
    EXPECT_EQ(r.dump["statics"]["Loading"]["levelname"], "Garage");
}


// Starts from an empty store with the tutorial flag "false", so every figure read back at the end
// was written by this one drive.
TEST_F(SampleDrives, TheFirstDriveEverTeachesTheSwipesAndPaysOut) {
    const fs::path store = dir / "first-drive.sqlite";
    const RunResult r = runner("--seconds 40 --prefs " + store.string() + " --input " +
                               (fs::path(LANEWAY_TEST_DIR) / "app" / "drives" / "stunts1-first-drive.json").string() +
                               " --set selectedThemeNumber=1 --set selectedLevelNumber=1 --set selectedCartoShow=1"
                               " --set 'tutoShown=\"false\"'");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // Each prompt opened once, in the order of the track, and each swipe answered it.
    const size_t left = r.log.find("[tutorial] prompt forLeft");
    const size_t right = r.log.find("[tutorial] prompt forRight");
    const size_t up = r.log.find("[tutorial] prompt forJumpUp");
    ASSERT_NE(left, std::string::npos) << r.log;
    ASSERT_NE(right, std::string::npos) << r.log;
    ASSERT_NE(up, std::string::npos) << r.log;
    EXPECT_LT(left, right);
    EXPECT_LT(right, up);
    // The three finds above account for one line each, so a total of three rules out a repeated
    // prompt.
    EXPECT_EQ(count(r.log, "[tutorial] prompt"), 3) << r.log;
    const nlohmann::json* gm = missionManager(r.dump);
    ASSERT_NE(gm, nullptr) << r.log;
    EXPECT_EQ((*gm)["_status"], "completed") << r.log;
    // The 2000 reward leaves 2400 from the track, the same as currentScore in the stunts1-win row;
    // totalScore includes the reward.
    EXPECT_EQ((*gm)["totalScore"], 4400) << "reward 2000, three boosts, five ramps: the prompts alone earn three stars";
    // A time scale of 0 at the end would mean that the game was still halted.
    EXPECT_GT(r.dump["timeScale"].get<double>(), 0.0) << "no prompt left frozen";

    std::string notice;
    auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
    ASSERT_TRUE(prefs) << notice;
    EXPECT_EQ(prefs->getString("TutorialShown", ""), "true");
    // The store began empty, so the total equals this mission's pay-out.
    EXPECT_EQ(prefs->getInt("TotalMoney", -1), 4400);
    EXPECT_EQ(prefs->getInt("SubmitScore", -1), 4400);
    // One number per mission, each followed by an underscore: three stars for mission 1, none yet
    // for the other four.
    EXPECT_EQ(prefs->getString("UnlockedTheme1Stars", ""), "3_0_0_0_0_");
    EXPECT_EQ(prefs->getInt("StuntLevelStars", -1), 3);
    EXPECT_EQ(prefs->getInt("TotalGold", -1), 1) << "4400 reaches the third star, which pays one gold";
    EXPECT_EQ(prefs->getInt("Theme1UnlockedLevels", -1), 1);
}

} // namespace

#endif // !__EMSCRIPTEN__
