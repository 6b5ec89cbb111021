// The results pages as the mission manager's win and fail steps drive them.
#include "progress/GameWorld.h"
#include "ui/UiWorld.h"

#include "driving/GameManager.h"
#include "driving_screens/MissionCompleteandFail.h"
#include "platform/gui/UILabel.h"
#include "progress/Loading.h"

#include <vector>

namespace laneway_test {
namespace {

using S = StaticVariables;
using Results = GameWorld;

TEST_F(Results, ADriveThatSkippedTheGarageKeepsTheStarsEarnedBefore) {
    // The garage decodes the star arrays; a drive started straight into the
    // driving scene has none, and its results must build on the stored stars.
    S::unlockedStarsTheme2String = "3_1_0_0_0_";
    // The seeded total agrees with the stored string, 3 + 1 = 4. Mission 2 already holds one star
    // and this win brings it to two, so its entry goes from 1 to 2 and the total from 4 to 5.
    S::getAwayStars = 4;
    S::selectedThemeNumber = 2;
    S::selectedLevelNumber = 2;
    S::selectedCartoShow = 1;
    load("GameScene1");
    step();
    GameManager* gm = GameManager::_manager;
    gm->GameCompleted();
    // GameCompleted only starts the win. The status and the stored stars change about two seconds
    // later, so they are read after that delay.
    runFor(2.1);
    ASSERT_EQ(gm->_status, gameStatus::completed);
    EXPECT_EQ(lw::Prefs::getString("UnlockedTheme2Stars"), "3_2_0_0_0_");
    EXPECT_EQ(S::getAwayStars, 5) << "one new star on mission 2";
    EXPECT_EQ(lw::Prefs::getInt("GetAwayLevelStars"), 5);
}

TEST_F(Results, AMissionNumberOutsideTheThemeAwardsNoStarButStillPays) {
    // Ones in all five entries make a stray write visible: mission 7 would need index 6, and a
    // star put into any existing entry instead would turn a 1 into another number.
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
    // The reward grows with the mission number even outside the theme: 7 * 1000 + 1000 = 8000, the
    // same sum the payout table below uses.
    EXPECT_EQ(S::totalGameScore, 8000) << "the mission reward is paid";
    EXPECT_TRUE(log.contains("no star entry for theme 1, mission 7")) << log.text();
}


// A win or a failure of mission `level` of theme 1 with these bonuses, from a
// progress record with `starsBefore` on that mission, up to the page's payout.
class Payout : public GameWorld {
protected:
    // `level` must be 1 to 5, since it indexes the five star entries. The function returns void
    // because ASSERT_NE needs that, so the manager reaches the test through the member `gm`.
    void drive(int level, int starsBefore, int boost, int jump, bool win) {
        S::selectedThemeNumber = 1;
        S::selectedLevelNumber = level;
        S::selectedCartoShow = 1;
        // Mission 1 of theme 1 would otherwise open its tutorial volumes, whose prompts slow and
        // freeze the game while the results are being timed.
        S::tutoShown = "true";
        S::unlockedStarsTheme1 = {0, 0, 0, 0, 0};
        S::unlockedStarsTheme1[size_t(level - 1)] = starsBefore;
        // All other missions of the theme have no star, so the theme total equals this mission's
        // stars and the two can be checked against each other.
        S::stuntLevelStars = starsBefore;
        // Money and gold start above zero so that a payout which replaced them instead of adding
        // to them would show.
        S::totalGameScore = 1000;
        S::totalGameGold = 5;
        // A value different from the money tells the two apart: a win must add its total to 7000,
        // not copy the wallet over it.
        lw::Prefs::setInt("SubmitScore", 7000);
        world->setTimeScale(1.0f); // as the loading screen leaves it; a win ends in slow motion
        load("GameScene1");
        step();
        gm = GameManager::_manager;
        ASSERT_NE(gm, nullptr);
        // The bonuses go in after the scene has started and before the win or failure, because a
        // fresh drive begins with its scores at zero.
        gm->boostScore = boost;
        gm->jumpScore = jump;
        if (win) {
            gm->GameCompleted();
            runFor(2.0);
            // One step beyond the delay is enough for the page to open and the payout to be
            // booked, yet early enough that the count-up of the total has hardly begun; the
            // count-up test depends on that.
            step();
        } else {
            gm->GameFail();
            runFor(0.5);
            step();
        }
    }
    std::string text(const std::string& path) const { return component<lw::UILabel>(path)->text; }
    bool starShown(int i) const { return active("Hud/MissionComplete/Star" + std::to_string(i)); }
    GameManager* gm = nullptr;
};

// The total is the mission reward plus both bonuses, for example 2000 + 400 + 1200 = 3600. In
// these cases a win gives two stars, and a total of 4000 on mission 1 gives the third, with the
// limit itself included. Each three-star win pays one gold, a repeat too, while the stored stars
// never drop or count twice.
TEST_F(Payout, CompletedMissionsPayAndAwardStarsByTheirTotal) {
    struct Case {
        const char* what;
        int level, starsBefore, boost, jump;
        int total;
        bool star2, star3;
        // `starsAfter` is the mission's own entry and `themeStars` the sum for the theme; they
        // match because only one mission has stars. Gold is counted from the 5 that drive() sets.
        int starsAfter, themeStars, gold;
        const char* stored; // the theme's star string
    };
    const Case cases[] = {
        {"two stars", 1, 0, 400, 1200, 3600, true, false, 2, 2, 5, "2_0_0_0_0_"},
        {"bonuses of exactly the target: three stars and a gold", 1, 0, 800, 1200, 4000, true, true, 3, 3, 6, "3_0_0_0_0_"},
        {"a repeat of a three-star level adds no star but pays the gold", 1, 3, 1000, 1200, 4200, true, true, 3, 3, 6, "3_0_0_0_0_"},
        {"two stars before, three now", 1, 2, 2000, 0, 4000, true, true, 3, 3, 6, "3_0_0_0_0_"},
        {"no bonus: the reward alone earns two stars", 1, 0, 0, 0, 2000, true, false, 2, 2, 5, "2_0_0_0_0_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, or the hasKey checks would find keys written by the case
        // before. It must come ahead of drive(), which already writes SubmitScore into it.
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        drive(c.level, c.starsBefore, c.boost, c.jump, true);
        ASSERT_EQ(gm->_status, gameStatus::completed);
        EXPECT_EQ(gm->totalScore, c.total);
        EXPECT_EQ(text("Hud/MissionComplete/Reward"), std::to_string(c.level * 1000 + 1000));
        EXPECT_EQ(text("Hud/MissionComplete/BoostBonus"), std::to_string(c.boost));
        EXPECT_EQ(text("Hud/MissionComplete/JumpBonus"), std::to_string(c.jump));
        EXPECT_TRUE(starShown(1));
        EXPECT_EQ(starShown(2), c.star2);
        EXPECT_EQ(starShown(3), c.star3);
        EXPECT_EQ(S::unlockedStarsTheme1[size_t(c.level - 1)], c.starsAfter);
        EXPECT_EQ(S::stuntLevelStars, c.themeStars);
        EXPECT_EQ(S::totalGameScore, 1000 + c.total);
        EXPECT_EQ(S::totalGameGold, c.gold);
        EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 1000 + c.total);
        EXPECT_EQ(lw::Prefs::getInt("SubmitScore"), 7000 + c.total);
        // TotalGold is written only when a gold was paid, so the key's absence is the proof for
        // the two-star cases.
        EXPECT_EQ(lw::Prefs::hasKey("TotalGold"), c.star3);
        if (c.star3) {
            EXPECT_EQ(lw::Prefs::getInt("TotalGold"), c.gold);
        }
        // The theme total is stored only when a star is new.
        EXPECT_EQ(lw::Prefs::hasKey("StuntLevelStars"), c.starsAfter > c.starsBefore);
        EXPECT_EQ(lw::Prefs::getString("UnlockedTheme1Stars"), c.stored);
    }
}

// The page label is sampled once per step and each new value is kept. The last value, 3600, ends
// the loop before it is recorded, so it is checked separately.
TEST_F(Payout, TheTotalCountsUpInStepsOfFiftyToTheTotal) {
    drive(1, 0, 400, 1200, true);
    std::vector<int> shown;
    // Going up by 50, 3600 takes 72 changes. The limit of 200 steps makes a stalled count fail at
    // the assertion below instead of looping forever.
    for (int i = 0; i < 200 && text("Hud/MissionComplete/Total") != "3600"; ++i) {
        const std::string t = text("Hud/MissionComplete/Total");
        // The label may still be empty, which std::stoi would throw on, and it may hold one value
        // over several steps, which would give a difference of 0. Testing shown.empty() first
        // keeps back() off an empty vector.
        if (!t.empty() && (shown.empty() || std::stoi(t) != shown.back())) shown.push_back(std::stoi(t));
        step();
    }
    ASSERT_EQ(text("Hud/MissionComplete/Total"), "3600");
    ASSERT_FALSE(shown.empty());
    // Sampling starts after drive() has returned, when the count may already be a step or two
    // along, so both 50 and 100 are accepted.
    EXPECT_LE(shown.front(), 100);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 50) << i;
    runFor(1.0);
    EXPECT_EQ(text("Hud/MissionComplete/Total"), "3600") << "the count ends on the total";
}

// A failure pays 600 + 800 = 1400 without the mission reward, so the money goes from 1000 to 2400.
// Stars, gold and the submitted score stay as they were.
TEST_F(Payout, TheFailPagePaysTheBonusesOnly) {
    drive(1, 1, 600, 800, false);
    ASSERT_TRUE(active("Hud/MissionFail"));
    EXPECT_EQ(text("Hud/MissionFail/Total"), "1400");
    EXPECT_EQ(text("Hud/MissionFail/Reward"), "0");
    EXPECT_EQ(text("Hud/MissionFail/BoostBonus"), "600");
    EXPECT_EQ(text("Hud/MissionFail/JumpBonus"), "800");
    EXPECT_EQ(S::totalGameScore, 2400);
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 2400);
    EXPECT_EQ(S::totalGameGold, 5);
    EXPECT_EQ(S::stuntLevelStars, 1);
    EXPECT_EQ(lw::Prefs::getInt("SubmitScore"), 7000);
    EXPECT_FALSE(lw::Prefs::hasKey("TotalGold"));
    // drive() sets the star total in memory but not in the store, so finding the key here would
    // mean the fail step had written it.
    EXPECT_FALSE(lw::Prefs::hasKey("StuntLevelStars"));
    EXPECT_EQ(lw::Prefs::getString("UnlockedTheme1Stars"), "1_0_0_0_0_") << "stored again, unchanged";
}

// In theme 3 the page moves 200 per rammed car out of the boost row into a row of its own: 2 + 1 =
// 3 cars make 600, and 1000 - 600 = 400 stays as boost. The other themes hide that row. On the
// fail page, three rear-end hits in theme 2 give the "busted" line; the other failures here name
// an obstacle.
TEST_F(Payout, TheFailPageSaysWhyAndTheDestructionPagesShowTheRamBonus) {
    struct Case {
        int theme, boost, hitCars, hitBackofCars;
        bool win;
        const char* boostRow;
        const char* ramRow; // null: the row is hidden
        const char* reason; // the fail page's line
    };
    const Case cases[] = {
        {1, 600, 2, 1, false, "600", nullptr, "YOU HIT AN OBSTACLE"},  // stunts pay nothing for hits
        {2, 400, 0, 3, false, "400", nullptr, "BUSTED: YOU RAMMED 3 CARS"},
        {2, 400, 1, 2, false, "400", nullptr, "YOU HIT AN OBSTACLE"}, // two back hits do not end a getaway
        {3, 1000, 2, 1, false, "400", "600", "YOU HIT AN OBSTACLE"},  // 3 rammed cars of the 1000
        {3, 1000, 2, 1, true, "400", "600", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + (c.win ? " won" : " lost"));
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        // Starting from zero makes the final money equal to the payout alone.
        S::totalGameScore = 0;
        S::selectedThemeNumber = c.theme;
        S::selectedLevelNumber = 1;
        S::selectedCartoShow = 1;
        world->setTimeScale(1.0f);
        load("GameScene1");
        step();
        gm = GameManager::_manager;
        gm->boostScore = c.boost;
        gm->hitCars = c.hitCars;
        gm->hitBackofCars = c.hitBackofCars;
        if (c.win) gm->GameCompleted(); else gm->GameFail();
        runFor(c.win ? 2.0 : 0.5);
        step();
        const std::string page = c.win ? "Hud/MissionComplete/" : "Hud/MissionFail/";
        // The page path ends in a slash for joining child names, so the last character is cut off
        // to name the page itself.
        ASSERT_TRUE(active(page.substr(0, page.size() - 1)));
        EXPECT_EQ(text(page + "BoostBonus"), c.boostRow);
        EXPECT_EQ(active(page + "HitTitle"), c.ramRow != nullptr);
        EXPECT_EQ(active(page + "HitBonus"), c.ramRow != nullptr);
        // A null expected text stands for "not shown" and must not reach the comparison, because a
        // std::string cannot be compared with a null pointer. The reason line below is guarded in
        // the same way.
        if (c.ramRow) {
            EXPECT_EQ(text(page + "HitBonus"), c.ramRow);
        }
        if (c.reason) {
            EXPECT_EQ(text(page + "Reason"), c.reason);
        }
        EXPECT_EQ(S::totalGameScore, c.boost + (c.win ? 2000 : 0)) << "the split changes what is shown, not what is paid";
    }
}

// The results pages' buttons are the mission manager's own Next / Home /
// Retry: each fires its advertising placement on its way out.
class ResultsButtons : public UiWorld {};

TEST_F(ResultsButtons, EachButtonFiresItsPlacementAndLeavesWhereItShould) {
    struct Case {
        bool win;
        const char* button;
        const char* placement;
        const char* target;
        // True when the button must leave a retry pending: both Retry buttons go by way of the
        // garage, which is told apart from Next by this flag and the remembered mission.
        bool retry;
    };
    const Case cases[] = {
        {true, "next", "levelcomplete", "Garage", false},
        {true, "retry", "levelfail", "Garage", true},
        {true, "Home", "levelfail", "Menu", false},
        {false, "retry", "levelfail", "Garage", true},
        {false, "Home", "levelfail", "Menu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "completed page: " : "fail page: ") + c.button);
        // The cases share static state. A retry sets reloadClicked, and the Home case after it
        // expects false, so each case begins from a reset.
        S::Reset();
        S::selectedThemeNumber = 1;
        S::selectedLevelNumber = 2;
        S::selectedCartoShow = 1;
        world->setTimeScale(1.0f);
        load("GameScene1");
        frame();
        GameManager* gm = GameManager::_manager;
        if (c.win) gm->GameCompleted(); else gm->GameFail();
        wait(c.win ? 6.0 : 2.5); // the page opens and its buttons pop in (a win watches in slow motion)
        const std::string path = std::string(c.win ? "Hud/MissionComplete/" : "Hud/MissionFail/") + c.button;
        const lw::ScreenImage* b = image(path);
        ASSERT_NE(b, nullptr);
        // Capturing starts once the page is open, so a placement found in the log comes from the
        // tap and not from the page's opening.
        lw::LogCapture log;
        const glm::vec2 centre = b->screenRect().center();
        tapAt(centre.x, centre.y);
        EXPECT_TRUE(log.contains(std::string("[ads] placement ") + c.placement)) << log.text();
        frame();
        EXPECT_EQ(world->sceneName(), "Loading");
        // The scene is already Loading at this point; `levelname` holds the scene that comes after
        // it.
        EXPECT_EQ(Loading::levelname, c.target);
        EXPECT_EQ(S::reloadClicked, c.retry);
        if (c.retry) {
            EXPECT_EQ(S::tempSelectedLevel, 2);
        }
    }
}

} // namespace
} // namespace laneway_test
