// End-to-end: the whole first visit of a new player, in the runner binary,
// driven only by taps and swipes on the screen (tests/app/journeys): start-up,
// menu, the garage's first-visit tutorial ending in a gold purchase, theme 1,
// mission 1 with its tutorial prompts, the completed page and back to the
// garage. Then a second process on the same store shows the progress kept.
// It starts the native runner binary, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
#include "platform/backends/native/SqlitePrefStore.h"

#include "app/RunnerProcess.h"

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
        dir = fs::path(::testing::TempDir()) / ("laneway-first-visit-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        store = dir / "progress.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(double seconds, const fs::path& input) {
        return laneway_test::runRunner("--seconds " + std::to_string(seconds) + " --prefs " + store.string() +
                                           " --input " + input.string(),
                                       dir / "dump.json");
    }
    fs::path dir, store;
};

size_t count(const std::string& log, const std::string& needle) {
    size_t n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
    return n;
}

// Every needle appears in the log, each after the one before.
void expectInOrder(const std::string& log, std::initializer_list<const char*> needles) {
    size_t at = 0;
    for (const char* n : needles) {
        const size_t found = log.find(n, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << n << "\n" << log;
        at = found + 1;
    }
}

// The other two placements: the pause button's "pause" (and none for
// resuming), and "levelfail" when the fail page's HOME leaves for the menu.
TEST_F(FirstVisit, APauseAndALostRunFireTheirPlacementsAtTheirButtons) {
    const fs::path journey = fs::path(LANEWAY_TEST_DIR) / "app" / "journeys" / "pause-and-fail.json";
    const RunResult r = laneway_test::runRunner(
        "--seconds 28.5 --memory-prefs --scene GameScene1 --set selectedThemeNumber=1 --set selectedLevelNumber=1 "
        "--set selectedCartoShow=1 --set 'tutoShown=\"true\"' --input " + journey.string(),
        dir / "dump.json");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    expectInOrder(r.log, {"[ui] resume", "[ads] placement pause", "[ui] resume", "[car] Obstacle", "[ui] Home",
                          "[ads] placement levelfail", "loading screen opens \"Menu\""});
    EXPECT_EQ(count(r.log, "[ads]"), 2) << r.log;
    EXPECT_EQ(r.dump.value("scene", ""), "Menu");
}

TEST_F(FirstVisit, FromANewStoreToAWonMissionAndBackToTheGarageAndTheProgressStays) {
    const fs::path journey = fs::path(LANEWAY_TEST_DIR) / "app" / "journeys" / "first-visit.json";
    const RunResult r = run(62, journey);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // The advertising placements fire at their buttons: the menu's PLAY, the
    // briefing's PLAY, and NEXT on the completed page.
    expectInOrder(r.log, {"[progress] start-up opens \"Menu\"", "[ui] MenuPlay", "[ads] placement menu",
                          "loading screen opens \"Garage\"", "[ui] BuyGold", "[ui] CarSelectionPlay", "[ui] StuntRun",
                          "[ui] MissionPlay", "[ads] placement levelselection", "loading screen opens \"GameScene1\"",
                          "[tutorial] prompt forLeft", "[tutorial] prompt forRight", "[tutorial] prompt forJumpUp",
                          "EndTrigger", "[ui] next", "[ads] placement levelcomplete",
                          "loading screen opens \"Garage\""});
    for (const char* placement : {"placement menu", "placement levelselection", "placement levelcomplete"})
        EXPECT_EQ(count(r.log, placement), 1) << placement;
    EXPECT_EQ(count(r.log, "[ads]"), 3) << "no other placement on this journey\n" << r.log;
    EXPECT_EQ(r.dump.value("scene", ""), "Garage") << r.log;

    // What the SQLite file holds after the journey: the car bought with the
    // five starting gold, the mission's pay-out, its three stars and the gold
    // of the third, mission 1 done.
    {
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        using Value = std::variant<int, std::string>;
        const std::pair<const char*, Value> keys[] = {
            {"UnlockedCars", "1_0_0_0_0_"},     {"TotalGold", 1},           {"TotalMoney", 4400},
            {"SubmitScore", 4400},              {"StuntLevelStars", 3},     {"UnlockedTheme1Stars", "3_0_0_0_0_"},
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
    EXPECT_EQ(s["totalGameScore"], 4400);
    EXPECT_EQ(s["totalGameGold"], 1);
    EXPECT_EQ(s["stuntLevelStars"], 3);
    EXPECT_EQ(s["theme1CompletedLevels"], 1);
    EXPECT_EQ(s["unlockedCarString"], "1_0_0_0_0_");
    EXPECT_EQ(again.log.find("SoundOn"), std::string::npos) << "the first-run sound set-up ran again";
}

} // namespace

#endif // !__EMSCRIPTEN__
