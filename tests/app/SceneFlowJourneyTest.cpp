// End-to-end: a first start of the game in the runner binary, from the
// start-up scene through the menu and the loading screen into the garage.
// It starts the native runner binary, so the browser build leaves it out.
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
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <variant>

namespace fs = std::filesystem;

namespace {
using laneway_test::RunResult;

class FirstStart : public ::testing::Test {
protected:
    void SetUp() override {
        // The menu's play button (the screen button "MenuPlay" on an 800 x 1280
        // screen), tapped once the menu's buttons have come in.
        std::ofstream(dir / "tap-play.json")
            << R"({"screen": [800, 1280], "events": [{"time": 3.0, "tap": [400, 422]}]})";
    }

    // A run of `seconds` from build number 0 on a store of its own.
    RunResult run(double seconds, const std::string& store) {
        return laneway_test::runRunner("--seconds " + std::to_string(seconds) + " --prefs " + (dir / store).string() +
                                           " --input " + (dir / "tap-play.json").string(),
                                       dir / "dump.json");
    }
    laneway_test::TempDir temp{"first-start"};
    fs::path dir = temp.path();
};

TEST_F(FirstStart, ReachesTheMenuAfterOneSecondAndTheGarageThroughTheLoadingScreen) {
    struct Stop {
        double seconds;
        const char* scene;
    };
    // The menu opens 1 s after the start-up scene's first frame; the tap at
    // 3 s opens the loading screen, which stays at least 3 s.
    const Stop stops[] = {{0.95, "Startup"}, {1.1, "Menu"}, {2.9, "Menu"}, {3.1, "Loading"}, {5.9, "Loading"}};
    for (const Stop& s : stops) {
        const RunResult r = run(s.seconds, "stop-" + std::to_string(int(s.seconds * 100)) + ".sqlite");
        ASSERT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(r.dump.value("scene", ""), s.scene) << "after " << s.seconds << " s\n" << r.log;
    }

    const RunResult r = run(7.0, "journey.sqlite");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.dump["scene"], "Garage");
    const auto& statics = r.dump["statics"];
    EXPECT_EQ(statics["Loading"]["levelname"], "Garage");
    EXPECT_EQ(statics["StaticVariables"]["totalGameGold"], 5);
    EXPECT_EQ(statics["StaticVariables"]["unlockedCarString"], "0_0_0_0_0_");
    EXPECT_FALSE(statics["AudioManager"]["_manager"].is_null()) << "the sound holder came along";
    EXPECT_FALSE(statics["GameConfigs"]["mee"].is_null());
    // The log tells the journey in order.
    const size_t menu = r.log.find("[progress] start-up opens \"Menu\"");
    const size_t play = r.log.find("[ui] MenuPlay");
    const size_t garage = r.log.find("[progress] loading screen opens \"Garage\"");
    ASSERT_NE(menu, std::string::npos) << r.log;
    ASSERT_NE(play, std::string::npos) << r.log;
    ASSERT_NE(garage, std::string::npos) << r.log;
    EXPECT_LT(menu, play);
    EXPECT_LT(play, garage);

    // The store holds every key of the progress record at its first-run value,
    // but for the garage tutorial, which records itself shown as it starts.
    std::string notice;
    auto store = lw::SqlitePrefStore::open((dir / "journey.sqlite").string(), &notice);
    ASSERT_TRUE(store) << notice;
    using Value = std::variant<int, std::string>;
    const std::pair<const char*, Value> keys[] = {
        {"UnlockedCars", "0_0_0_0_0_"}, {"UnlockedTheme1Stars", "0_0_0_0_0_"}, {"UnlockedTheme2Stars", "0_0_0_0_0_"},
        {"UnlockedTheme3Stars", "0_0_0_0_0_"}, {"Theme1UnlockedLevels", 0}, {"Theme2UnlockedLevels", 0},
        {"Theme3UnlockedLevels", 0}, {"TotalGold", 5}, {"TotalMoney", 0}, {"StuntLevelStars", 0},
        {"DestroyLevelStars", 0}, {"GetAwayLevelStars", 0}, {"TutorialShown", "false"},
        {"GarageTutorialShown", "true"}, {"CurrentlyUsingCar", 1}, {"SubmitScore", 0}, {"RatePopShown", "false"},
        {"isFirstTime", 1}, {"Sound", "On"}, {"OneTimeSoundCheck", 1},
    };
    for (const auto& [key, value] : keys) {
        ASSERT_TRUE(store->hasKey(key)) << key;
        if (const int* i = std::get_if<int>(&value))
            EXPECT_EQ(store->getInt(key, -99), *i) << key;
        else
            EXPECT_EQ(store->getString(key, "?"), std::get<std::string>(value)) << key;
    }
}

} // namespace

#endif // !__EMSCRIPTEN__
