// The results pages as the mission manager's win and fail steps drive them.
#include "progress/GameWorld.h"

#include "driving/GameManager.h"

namespace laneway_test {
namespace {

using S = StaticVariables;
using Results = GameWorld;

TEST_F(Results, ADriveThatSkippedTheGarageKeepsTheStarsEarnedBefore) {
    // The garage decodes the star arrays; a drive started straight into the
    // driving scene has none, and its results must build on the stored stars.
    S::unlockedStarsTheme2String = "3_1_0_0_0_";
    S::getAwayStars = 4;
    S::selectedThemeNumber = 2;
    S::selectedLevelNumber = 2;
    S::selectedCartoShow = 1;
    load("GameScene1");
    step();
    GameManager* gm = GameManager::_manager;
    gm->GameCompleted();
    runFor(2.1);
    ASSERT_EQ(gm->_status, gameStatus::completed);
    EXPECT_EQ(lw::Prefs::getString("UnlockedTheme2Stars"), "3_2_0_0_0_");
    EXPECT_EQ(S::getAwayStars, 5) << "one new star on mission 2";
    EXPECT_EQ(lw::Prefs::getInt("GetAwayLevelStars"), 5);
}

TEST_F(Results, AMissionNumberOutsideTheThemeAwardsNoStarButStillPays) {
    S::unlockedStarsTheme1 = {1, 1, 1, 1, 1};
    S::selectedThemeNumber = 1;
    S::selectedLevelNumber = 7;
    S::selectedCartoShow = 1;
    load("GameScene1");
    step();
    lw::LogCapture log;
    GameManager::_manager->GameCompleted();
    runFor(2.1);
    EXPECT_EQ(S::unlockedStarsTheme1, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(S::stuntLevelStars, 0);
    EXPECT_EQ(S::totalGameScore, 8000) << "the mission reward is paid";
    EXPECT_TRUE(log.contains("no star entry for theme 1, mission 7")) << log.text();
}

} // namespace
} // namespace laneway_test
