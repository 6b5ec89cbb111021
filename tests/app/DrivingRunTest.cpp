// End-to-end: whole drives of the sample missions in the runner binary, with
// swipe timelines (tests/app/drives/) that win each one and that crash into
// an obstacle. It starts the native runner binary, so the browser build
// leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#include "platform/backends/native/SqlitePrefStore.h"

#include "support/RunnerProcess.h"
#include "support/TempDir.h"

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

class SampleDrives : public ::testing::Test {
protected:

    // The runner on the driving scene with these arguments; the dump is read back.
    RunResult runner(const std::string& args) {
        return laneway_test::runRunner("--scene GameScene1 " + args, dir / "dump.json");
    }
    RunResult run(const Drive& d, const fs::path& store) {
        return runner("--seconds " + std::to_string(d.seconds) + " --prefs " + store.string() + " --input " +
                      (fs::path(LANEWAY_TEST_DIR) / "app" / "drives" / d.timeline).string() +
                      " --set selectedThemeNumber=" + std::to_string(d.theme) +
                      " --set selectedLevelNumber=1 --set selectedCartoShow=1 --set 'tutoShown=\"true\"'");
    }
    static const nlohmann::json* missionManager(const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "GameManager") return &c["fields"];
        return nullptr;
    }
    static int count(const std::string& log, const std::string& needle) {
        int n = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
        return n;
    }
    laneway_test::TempDir temp{"sample-drives"};
    fs::path dir = temp.path();
};

TEST_F(SampleDrives, EachSampleMissionIsWonByItsTimelineAndLostAtAnObstacle) {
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
        const fs::path store = dir / (std::string(d.timeline) + ".sqlite");
        const RunResult r = run(d, store);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        const nlohmann::json* gm = missionManager(r.dump);
        ASSERT_NE(gm, nullptr) << "still in the driving scene\n" << r.log;
        EXPECT_EQ((*gm)["_status"], d.status) << r.log;
        EXPECT_EQ((*gm)["currentScore"], d.score);
        // The run met its last track object and nothing after it.
        const size_t last = r.log.rfind("[car] ");
        ASSERT_NE(last, std::string::npos) << r.log;
        EXPECT_EQ(r.log.compare(last + 6, std::string(d.lastContact).size(), d.lastContact), 0) << r.log;
        EXPECT_EQ(count(r.log, d.contactKind), d.contacts) << r.log;
        EXPECT_EQ(count(r.log, "[car] Obstacle"), d.status == std::string("failed") ? 1 : 0);

        // A win records the mission as completed, in the record and in the store.
        // The store is new: the run starts on its first-run record, as the menu would.
        const bool won = d.status == std::string("completed");
        const std::string key = "Theme" + std::to_string(d.theme) + "UnlockedLevels";
        EXPECT_EQ(r.dump["statics"]["StaticVariables"]["theme" + std::to_string(d.theme) + "CompletedLevels"], won ? 1 : 0);
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        EXPECT_EQ(prefs->getInt(key, -1), won ? 1 : 0) << key;
        EXPECT_EQ(prefs->getString("TutorialShown", "?"), "false") << "--set changes the run, not the store";
    }
}

TEST_F(SampleDrives, ASelectionOutsideTheRosterIsRefusedBeforeTheRun) {
    // Each theme of the roster has five missions and there are five cars: a
    // sixth of either is refused where it enters, naming the range (a mission
    // the level builder has no description for is its own unit test).
    struct Case {
        const char* set;
        const char* error;
    };
    const Case cases[] = {
        {"--set selectedThemeNumber=2 --set selectedLevelNumber=6",
         "--set StaticVariables.selectedLevelNumber: 6 is out of range; missions 1 to 5"},
        {"--set selectedThemeNumber=4", "--set StaticVariables.selectedThemeNumber: 4 is out of range; themes 1 to 3"},
        {"--set selectedCartoShow=99", "--set StaticVariables.selectedCartoShow: 99 is out of range; cars 1 to 5"},
        {"--set currentlyUsingCar=0", "--set StaticVariables.currentlyUsingCar: 0 is out of range; cars 1 to 5"},
    };
    for (const Case& c : cases) {
        const RunResult r = runner(std::string("--seconds 0.5 --memory-prefs ") + c.set);
        EXPECT_NE(r.exitCode, 0) << c.set;
        EXPECT_EQ(count(r.log, c.error), 1) << r.log;
    }
    const RunResult ok = runner("--seconds 0.5 --memory-prefs --set selectedThemeNumber=3 --set selectedLevelNumber=5 "
                                "--set selectedCartoShow=5");
    EXPECT_EQ(ok.exitCode, 0) << ok.log;
}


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
    EXPECT_EQ(count(r.log, "[tutorial] prompt"), 3) << r.log;
    const nlohmann::json* gm = missionManager(r.dump);
    ASSERT_NE(gm, nullptr) << r.log;
    EXPECT_EQ((*gm)["_status"], "completed") << r.log;
    EXPECT_EQ((*gm)["totalScore"], 4400) << "reward 2000, three boosts, five ramps: the prompts alone earn three stars";
    EXPECT_GT(r.dump["timeScale"].get<double>(), 0.0) << "no prompt left frozen";

    std::string notice;
    auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
    ASSERT_TRUE(prefs) << notice;
    EXPECT_EQ(prefs->getString("TutorialShown", ""), "true");
    EXPECT_EQ(prefs->getInt("TotalMoney", -1), 4400);
    EXPECT_EQ(prefs->getInt("SubmitScore", -1), 4400);
    EXPECT_EQ(prefs->getString("UnlockedTheme1Stars", ""), "3_0_0_0_0_");
    EXPECT_EQ(prefs->getInt("StuntLevelStars", -1), 3);
    EXPECT_EQ(prefs->getInt("TotalGold", -1), 6) << "the first-run five, and one for the third star 4400 reaches";
    EXPECT_EQ(prefs->getInt("Theme1UnlockedLevels", -1), 1);
}

TEST_F(SampleDrives, AMissionStartedDirectlyPlaysOnTheStoredProgressAndLosesNoneOfIt) {
    // A player well into the game: money, gold, stars and missions done.
    const fs::path store = dir / "seasoned.sqlite";
    {
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        prefs->setString("UnlockedCars", "1_1_0_0_0_");
        prefs->setString("UnlockedTheme1Stars", "3_2_0_0_0_");
        prefs->setString("UnlockedTheme2Stars", "1_0_0_0_0_");
        prefs->setInt("Theme1UnlockedLevels", 2);
        prefs->setInt("TotalMoney", 50000);
        prefs->setInt("SubmitScore", 50000);
        prefs->setInt("TotalGold", 7);
        prefs->setInt("StuntLevelStars", 5);
        prefs->setInt("CurrentlyUsingCar", 2);
        prefs->setString("TutorialShown", "true");
    }
    const Drive win{"stunts1-win.json", 1, 40.0, "completed", "", 0, "", 0};
    const RunResult r = run(win, store);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const nlohmann::json* gm = missionManager(r.dump);
    ASSERT_NE(gm, nullptr) << r.log;
    ASSERT_EQ((*gm)["_status"], "completed") << r.log;
    const int paid = (*gm)["totalScore"].get<int>();
    ASSERT_GT(paid, 0);

    std::string notice;
    auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
    ASSERT_TRUE(prefs) << notice;
    EXPECT_EQ(prefs->getInt("TotalMoney", -1), 50000 + paid) << "the pay-out adds to the stored money";
    EXPECT_EQ(prefs->getInt("SubmitScore", -1), 50000 + paid);
    EXPECT_EQ(prefs->getString("UnlockedTheme1Stars", ""), "3_2_0_0_0_") << "three stars stay three";
    EXPECT_EQ(prefs->getInt("StuntLevelStars", -1), 5);
    EXPECT_GE(prefs->getInt("TotalGold", -1), 7);
    EXPECT_EQ(prefs->getInt("Theme1UnlockedLevels", -1), 2) << "mission 1 again does not take mission 2 back";
    // What the mission has no business with stays as it was.
    EXPECT_EQ(prefs->getString("UnlockedCars", ""), "1_1_0_0_0_");
    EXPECT_EQ(prefs->getString("UnlockedTheme2Stars", ""), "1_0_0_0_0_");
    EXPECT_EQ(prefs->getInt("CurrentlyUsingCar", -1), 2);
    EXPECT_EQ(prefs->getString("TutorialShown", ""), "true");
}

} // namespace

#endif // !__EMSCRIPTEN__
