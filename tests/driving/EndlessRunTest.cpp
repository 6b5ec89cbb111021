// A run on an endless or daily road in the game's driving scene: no reward and
// no win, the HUD's distance, score and best, and the end by the theme's fail
// rules with the best stored and the bonuses paid as one action.
#include "driving/DrivingWorld.h"

#include "driving/EndlessRoad.h"
#include "driving/EndlessRun.h"
#include "platform/gui/UILabel.h"
#include "progress/DailyRoad.h"
#include "progress/RunBests.h"

#include <limits>

namespace laneway_test {
namespace {

using S = StaticVariables;

class EndlessRunDrive : public DrivingWorld {
protected:
    std::string label(const std::string& path) const {
        const lw::UILabel* l = component<lw::UILabel>(path);
        return l ? l->text : "<missing " + path + ">";
    }
    // An endless run of `theme` (or the daily road of `day` when given).
    void startRun(int theme, int day = -1) {
        S::selectedRoad = day >= 0 ? RoadKind::daily : RoadKind::endless;
        if (day >= 0) S::dailyDay = day;
        startDrive(theme);
        run = EndlessRun::_run;
        ASSERT_NE(run, nullptr);
    }
    // The run ends the way the theme ends it; the results page opens after
    // the mission manager's fail delay.
    void crash() {
        gm->GameFail();
        seconds(0.6);
    }
    EndlessRun* run = nullptr;
};

TEST(EndlessScore, DistanceInWholePointsPlusBonuses) {
    struct Case {
        float distance;
        int bonus, score;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 0, 0},          {9.99f, 0, 0},          {10, 0, 1},
        {12345, 1200, 2434}, {-50, 400, 400},        {std::nanf(""), 200, 200},
        {inf, 0, 0},        {3.0e10f, 0, std::numeric_limits<int>::max()},
        {100, -300, 10}, // a bonus below zero (odd data) takes nothing away
        {3.0e10f, 5000, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(EndlessRun::Score(c.distance, c.bonus), c.score);
    }
}

TEST_F(EndlessRunDrive, ARunHasNoRewardNoWinAndItsOwnHud) {
    startRun(1);
    EXPECT_EQ(gm->missionScore, 0);
    EXPECT_FALSE(active("Hud/PlayArea/ObjectiveTitle"));
    EXPECT_TRUE(active("Hud/PlayArea/DistanceTitle"));
    EXPECT_FALSE(active("Hud/EndlessResults"));
    lw::Prefs::setInt("EndlessBest1", 0);
    gm->jumpScore = 800;
    gm->boostScore = 200;
    frame();
    EXPECT_EQ(run->score, EndlessRun::Score(run->distance, 1000));
    EXPECT_EQ(label("Hud/PlayArea/Score"), std::to_string(run->score));
    EXPECT_EQ(label("Hud/PlayArea/Distance"), "BEST " + std::to_string(run->score)) << "a run past the best is the best";
    // A finish line (there is none on the road) would not end the run.
    gm->GameCompleted();
    seconds(2.2);
    EXPECT_NE(gm->_status, gameStatus::completed);
    EXPECT_FALSE(active("Hud/MissionComplete"));
    // Free the car the way the intro does, whatever the tutorial flag says.
    S::tutoShown = "false";
    gm->AfterCamEffects();
    EXPECT_EQ(car->_state, CarState::normal);
}

TEST_F(EndlessRunDrive, TheGetawayRoadKeepsTheHitsLeftInSight) {
    lw::Prefs::setInt("EndlessBest2", 9999999);
    startRun(2);
    frame();
    EXPECT_EQ(label("Hud/PlayArea/Distance"), "BEST 9999999   HITS LEFT 3");
    gm->hitBackofCars = 2;
    frame();
    EXPECT_EQ(label("Hud/PlayArea/Distance"), "BEST 9999999   HITS LEFT 1");
    // The longest line the road writes fits its box on a narrow phone and on
    // the reference page.
    lw::UILabel* line = component<lw::UILabel>("Hud/PlayArea/Distance");
    ASSERT_NE(line, nullptr);
    for (auto [w, h] : {std::pair{390.0f, 844.0f}, std::pair{800.0f, 1280.0f}})
        EXPECT_LE(line->layout(w, h).bounds.width, line->screenRect(w, h).width) << w << " x " << h;
}

TEST_F(EndlessRunDrive, TheEndStoresTheBestAndPaysTheBonusesOnce) {
    lw::Prefs::setInt("EndlessBest2", 500);
    S::totalGameScore = 1000;
    startRun(2);
    EXPECT_EQ(run->best, 500);
    gm->jumpScore = 400;
    gm->boostScore = 600;
    crash();
    ASSERT_TRUE(active("Hud/EndlessResults"));
    EXPECT_FALSE(active("Hud/MissionFail")) << "the mission's fail page would pay again";
    EXPECT_TRUE(run->finished);
    EXPECT_GE(run->score, 1000);
    EXPECT_TRUE(run->newBest);
    EXPECT_EQ(lw::Prefs::getInt("EndlessBest2"), run->score);
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 2000) << "the bonuses, as a failed mission pays them";
    EXPECT_EQ(S::totalGameScore, 2000);
    EXPECT_EQ(label("Hud/EndlessResults/Score"), std::to_string(run->score));
    EXPECT_EQ(label("Hud/EndlessResults/Best"), std::to_string(run->score));
    EXPECT_EQ(label("Hud/EndlessResults/Money"), "+1000");
    EXPECT_EQ(label("Hud/EndlessResults/Road"), "ENDLESS GET AWAY");
    EXPECT_TRUE(active("Hud/EndlessResults/NewBest"));
    EXPECT_FALSE(active("Hud/EndlessResults/ChallengeFriend")) << "only the daily road makes challenges";
    // A second report of the same crash, or the page shown again, pays nothing more.
    gm->GameFail();
    seconds(0.6);
    find("Hud/EndlessResults")->setActive(false);
    find("Hud/EndlessResults")->setActive(true);
    run->Finish();
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 2000);
    EXPECT_EQ(lw::Prefs::getInt("EndlessBest1") + lw::Prefs::getInt("EndlessBest3"), 0) << "the other themes untouched";
}

TEST_F(EndlessRunDrive, ALowerScoreKeepsTheBest) {
    lw::Prefs::setInt("EndlessBest3", 1000000);
    startRun(3);
    gm->boostScore = 400;
    crash();
    EXPECT_FALSE(run->newBest);
    EXPECT_FALSE(active("Hud/EndlessResults/NewBest"));
    EXPECT_EQ(lw::Prefs::getInt("EndlessBest3"), 1000000);
    EXPECT_EQ(label("Hud/EndlessResults/Best"), "1000000");
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 400);
}

TEST_F(EndlessRunDrive, TheDailyRoadPlaysTheDaysThemeAndStoresTheDaysBest) {
    lw::Prefs::setString("DailyBests", "20812:50");
    startRun(1, 20813); // the day's theme is 3, whatever was selected
    EXPECT_EQ(S::selectedThemeNumber, DailyRoad::themeOf(20813));
    gm->jumpScore = 800;
    crash();
    EXPECT_TRUE(run->newBest);
    EXPECT_EQ(RunBests::dailyBest(20813), run->score);
    EXPECT_EQ(RunBests::dailyBest(20812), 50);
    EXPECT_EQ(lw::Prefs::getInt("EndlessBest3"), 0) << "the daily road has its own bests";
    EXPECT_EQ(label("Hud/EndlessResults/Road"), "DAILY ROAD 2026-12-26");
    EXPECT_TRUE(active("Hud/EndlessResults/ChallengeFriend"));
}

TEST_F(EndlessRunDrive, RetryDrivesTheSameRoadAgain) {
    startRun(1);
    gm->Retry();
    EXPECT_EQ(Loading::levelname, "GameScene1");
    EXPECT_FALSE(S::reloadClicked) << "no detour through the car page";
    EXPECT_EQ(S::selectedRoad, RoadKind::endless);
}

TEST_F(EndlessRunDrive, AMissionLeavesTheEndlessRecordsAlone) {
    startDrive(1);
    EXPECT_GT(gm->missionScore, 0);
    EXPECT_TRUE(active("Hud/PlayArea/ObjectiveTitle"));
    EXPECT_FALSE(active("Hud/PlayArea/DistanceTitle"));
    gm->jumpScore = 400;
    gm->GameFail();
    seconds(0.6);
    EXPECT_TRUE(active("Hud/MissionFail"));
    EXPECT_FALSE(active("Hud/EndlessResults"));
    EXPECT_FALSE(EndlessRun::_run->finished);
    EXPECT_FALSE(lw::Prefs::hasKey("EndlessBest1"));
}

} // namespace
} // namespace laneway_test
