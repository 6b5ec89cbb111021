// End-to-end: the whole first visit of a new player, in the runner binary,
// driven only by taps and swipes on the screen (tests/app/journeys): start-up,
// menu, the garage's first-visit tutorial ending in a gold purchase, theme 1,
// mission 1 with its tutorial prompts, the completed page and back to the
// garage. Then a second process on the same store shows the progress kept.
// It starts the native runner binary, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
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
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;

namespace {
using laneway_test::RunResult;

class FirstVisit : public ::testing::Test {
protected:
    void SetUp() override {
        store = dir / "progress.sqlite";
    }

    RunResult run(double seconds, const fs::path& input) {
        return laneway_test::runRunner("--seconds " + std::to_string(seconds) + " --prefs " + store.string() +
                                           " --input " + input.string(),
                                       dir / "dump.json");
    }
    laneway_test::TempDir temp{"first-visit"};
    fs::path dir = temp.path();
    fs::path store;
};

// Every needle appears in the log, each after the one before.
void expectInOrder(const std::string& log, std::initializer_list<const char*> needles) {
    size_t at = 0;
    for (const char* n : needles) {
        const size_t found = log.find(n, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << n << "\n" << log;
        at = found + 1;
    }
}

TEST_F(FirstVisit, FromANewStoreToAWonMissionAndBackToTheGarageAndTheProgressStays) {
    const fs::path journey = fs::path(LANEWAY_TEST_DIR) / "app" / "journeys" / "first-visit.json";
    const RunResult r = run(62, journey);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    expectInOrder(r.log, {"[progress] start-up opens \"Menu\"", "[ui] MenuPlay", "loading screen opens \"Garage\"",
                          "[ui] BuyGold", "[ui] CarSelectionPlay", "[ui] StuntRun", "[ui] MissionPlay",
                          "loading screen opens \"GameScene1\"", "[tutorial] prompt forLeft",
                          "[tutorial] prompt forRight", "[tutorial] prompt forJumpUp", "EndTrigger", "[ui] next",
                          "loading screen opens \"Garage\""});
    EXPECT_EQ(r.dump.value("scene", ""), "Garage") << r.log;

    // What the SQLite file holds after the journey: the car bought with the
    // five starting gold, the mission's pay-out and stars, mission 1 done.
    {
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        using Value = std::variant<int, std::string>;
        const std::pair<const char*, Value> keys[] = {
            {"UnlockedCars", "1_0_0_0_0_"},     {"TotalGold", 0},           {"TotalMoney", 3600},
            {"SubmitScore", 3600},              {"StuntLevelStars", 2},     {"UnlockedTheme1Stars", "2_0_0_0_0_"},
            {"Theme1UnlockedLevels", 1},        {"TutorialShown", "true"},  {"GarageTutorialShown", "true"},
            {"CurrentlyUsingCar", 1},
        };
        for (const auto& [key, value] : keys) {
            ASSERT_TRUE(prefs->hasKey(key)) << key;
            if (const int* i = std::get_if<int>(&value))
                EXPECT_EQ(prefs->getInt(key, -99), *i) << key;
            else
                EXPECT_EQ(prefs->getString(key, "?"), std::get<std::string>(value)) << key;
        }
    }

    // A second start of the game on that store: the menu and then the garage
    // read the kept progress; no tutorial runs again.
    const fs::path tapPlay = dir / "tap-play.json";
    std::ofstream(tapPlay) << R"({"screen": [800, 1280], "touchScreen": true, "events": [{"time": 3.0, "tap": [400, 422]}]})";
    const RunResult again = run(8, tapPlay);
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_EQ(again.dump.value("scene", ""), "Garage") << again.log;
    const auto& s = again.dump["statics"]["StaticVariables"];
    EXPECT_EQ(s["totalGameScore"], 3600);
    EXPECT_EQ(s["totalGameGold"], 0);
    EXPECT_EQ(s["stuntLevelStars"], 2);
    EXPECT_EQ(s["theme1CompletedLevels"], 1);
    EXPECT_EQ(s["unlockedCarString"], "1_0_0_0_0_");
    EXPECT_EQ(again.log.find("SoundOn"), std::string::npos) << "the first-run sound set-up ran again";
}

} // namespace

#endif // !__EMSCRIPTEN__
