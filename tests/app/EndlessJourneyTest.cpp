// End-to-end: the endless and the daily road in the runner binary, driven
// only by taps on the screen (tests/app/journeys), on a SQLite store where
// stunt run 1 is won: from the menu through the garage's theme page into the
// road, until the run ends by the theme's rules; the store keeps the best and
// the bonuses paid. It starts the native runner binary, so the browser build
// leaves it out.
#if !defined(__EMSCRIPTEN__)
#include "platform/backends/native/SqlitePrefStore.h"

#include "support/RunnerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
using laneway_test::RunResult;

class EndlessJourney : public ::testing::Test {
protected:
    void SetUp() override {
        store = dir / "progress.sqlite";
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        // Where the first visit leaves a player: car 1 owned, stunt run 1 won.
        prefs->setString("UnlockedCars", "1_0_0_0_0_");
        prefs->setString("UnlockedTheme1Stars", "3_0_0_0_0_");
        prefs->setString("UnlockedTheme2Stars", "0_0_0_0_0_");
        prefs->setString("UnlockedTheme3Stars", "0_0_0_0_0_");
        prefs->setInt("Theme1UnlockedLevels", 1);
        prefs->setInt("TotalGold", 1);
        prefs->setInt("TotalMoney", 4400);
        prefs->setInt("StuntLevelStars", 3);
        prefs->setString("TutorialShown", "true");
        prefs->setString("GarageTutorialShown", "true");
        prefs->setInt("CurrentlyUsingCar", 1);
    }
    RunResult run(double seconds, const char* journey) {
        const fs::path input = fs::path(LANEWAY_TEST_DIR) / "app" / "journeys" / journey;
        return laneway_test::runRunner(
            "--seconds " + std::to_string(seconds) + " --prefs " + store.string() + " --input " + input.string(),
            dir / "dump.json");
    }
    // The endless run's figures in the dump of its scene.
    static nlohmann::json runFields(const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "EndlessRun") return c["fields"];
        return {};
    }
    laneway_test::TempDir temp{"endless-journey"};
    fs::path dir = temp.path();
    fs::path store;
};

TEST_F(EndlessJourney, TheEndlessRoadFromTheThemePageToItsEndKeepsTheBest) {
    // Stopped on the results page first: the run is over and paid.
    const RunResult ended = run(44, "endless-run.json");
    ASSERT_EQ(ended.exitCode, 0) << ended.log;
    ASSERT_EQ(ended.dump.value("scene", ""), "GameScene1") << ended.log;
    const nlohmann::json fields = runFields(ended.dump);
    ASSERT_TRUE(fields.value("finished", false)) << "the run did not end\n" << ended.log;
    EXPECT_TRUE(fields.value("newBest", false));
    const int score = fields.value("score", 0);
    const int money = fields.value("moneyEarned", -1);
    EXPECT_GT(fields.value("distance", 0.0), 500.0) << "the road goes on past a mission's first chunk";
    EXPECT_GE(score, int(fields.value("distance", 0.0) / 10));
    {
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        EXPECT_EQ(prefs->getInt("EndlessBest1", -1), score);
        EXPECT_EQ(prefs->getInt("TotalMoney", -1), 4400 + money);
        EXPECT_FALSE(prefs->hasKey("EndlessBest2"));
    }
    // The whole journey again on that store, out through HOME: the best stays
    // where a lower or equal run leaves it, and the menu opens.
    const RunResult home = run(50, "endless-run.json");
    ASSERT_EQ(home.exitCode, 0) << home.log;
    EXPECT_NE(home.log.find("[ui] Home"), std::string::npos) << home.log;
    EXPECT_NE(home.log.find("loading screen opens \"Menu\""), std::string::npos) << home.log;
    std::string notice;
    auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
    ASSERT_TRUE(prefs) << notice;
    EXPECT_EQ(prefs->getInt("EndlessBest1", -1), score) << "the same road from the same seed ends the same";
    EXPECT_EQ(prefs->getInt("TotalMoney", -1), 4400 + 2 * money);
}

TEST_F(EndlessJourney, TheDailyRoadIsTheDaysRoadAndKeepsTheDaysBest) {
    const RunResult r = run(80, "daily-run.json");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dump.value("scene", ""), "GameScene1") << r.log;
    const nlohmann::json fields = runFields(r.dump);
    ASSERT_TRUE(fields.value("finished", false)) << r.log;
    const auto& statics = r.dump["statics"]["StaticVariables"];
    EXPECT_EQ(statics["selectedRoad"], "daily");
    EXPECT_EQ(statics["dailyDay"], 20813) << "headless runs play a fixed day";
    EXPECT_EQ(statics["selectedThemeNumber"], 3) << "that day's theme";
    std::string notice;
    auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
    ASSERT_TRUE(prefs) << notice;
    EXPECT_EQ(prefs->getString("DailyBests", "?"), "20813:" + std::to_string(fields.value("score", 0)));
}

// The roads straight from the command line, as the README shows them.
TEST_F(EndlessJourney, SetReachesBothRoadsAndRefusesADayOutOfRange) {
    struct Case {
        const char* sets;
        int theme;
        const char* road;
    };
    const Case cases[] = {{"--set selectedRoad=endless --set selectedThemeNumber=2", 2, "endless"},
                          {"--set selectedRoad=daily --set dailyDay=20814", 1, "daily"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets);
        const RunResult r = laneway_test::runRunner(
            std::string("--memory-prefs --scene GameScene1 --set selectedCartoShow=1 --seconds 90 ") + c.sets,
            dir / "dump.json");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(r.dump["statics"]["StaticVariables"]["selectedThemeNumber"], c.theme);
        const nlohmann::json fields = runFields(r.dump);
        EXPECT_TRUE(fields.value("finished", false)) << r.log;
        EXPECT_GT(fields.value("distance", 0.0), 0.0);
        EXPECT_NE(r.log.find(std::string("[run] ") + c.road + " run over"), std::string::npos) << r.log;
    }
    const RunResult refused = laneway_test::runRunner(
        "--memory-prefs --scene GameScene1 --set selectedRoad=daily --set dailyDay=-3 --frames 1", dir / "dump.json");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.log.find("dailyDay"), std::string::npos) << refused.log;
}

} // namespace
#endif
