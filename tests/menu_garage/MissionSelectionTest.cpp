// The theme page and the briefing: theme locks by the star total, paging with
// the lock sign, the briefing texts, starting a mission and the back steps.
#include "GarageWorld.h"

#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "menu_garage/MissionSelectionBars.h"
#include "platform/ads/Ads.h"

#include <cmath>

namespace laneway_test {
namespace {

using S = StaticVariables;

// Each test seeds the store and the star totals, opens the garage and then steers it by click
// names or handler calls. The briefing's page number counts from 0, while S::selectedLevelNumber
// counts from 1, so page 3 is level 4.
class MissionSelection : public GarageWorld {
protected:
    // The garage on its theme page, car 1 owned, with these stars and completed missions.
    void openThemePage(int stunt = 0, int getAway = 0, int destruction = 0, int completed = 0) {
        // All progress is written before openGarage(), so the garage starts from these values and
        // not from what an earlier case left behind.
        storeProgress("1_0_0_0_0_", 0, 0, 1);
        stars(stunt, getAway, destruction);
        // One count goes to all three themes, so a test gets the same number of completed missions
        // whichever theme it then clicks.
        for (const char* key : {"Theme1UnlockedLevels", "Theme2UnlockedLevels", "Theme3UnlockedLevels"})
            lw::Prefs::setInt(key, completed);
        // Fixed whatever getAway total is passed: the first GetAway mission holds 3 stars, the
        // second 1 and the rest none. The paging test relies on these figures. The sum of 4 need
        // not match the total given to stars().
        lw::Prefs::setString("UnlockedTheme2Stars", "3_1_0_0_0_");
        openGarage();
        garage()->OnCarSelectionPlay();
        frame();
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(active("ThemePage"));
    }
    bool playShown() const { return active("BriefingPage/MissionPlay"); }
    bool lockShown() const { return active("BriefingPage/MissionLocked"); }
    // Counts the star pictures that are switched on, so it gives 0 to 3 but does not tell which of
    // them are lit.
    int earnedStars() const {
        int n = 0;
        for (const char* s : {"BriefingPage/Info/Earned1", "BriefingPage/Info/Earned2", "BriefingPage/Info/Earned3"})
            n += active(s) ? 1 : 0;
        return n;
    }
};

// Takes both thresholds from either side. The total is summed over the themes: 6 + 4 = 10 opens
// GetAway, although neither part reaches ten alone.
TEST_F(MissionSelection, ThemesOpenAtTenAndTwentyOneStars) {
    struct Case {
        const char* name;
        int stunt, getAway;
        int theme; // selected afterwards, 0 when it stays locked
    };
    // 9 stars leave GetAway locked and 10 open it; 15 + 5 = 20 leave Destruction locked and 15 + 6
    // = 21 open it. StuntRun needs no stars.
    const Case cases[] = {{"GetAway", 9, 0, 0},      {"GetAway", 6, 4, 2},    {"Destruction", 15, 5, 0},
                          {"Destruction", 15, 6, 3}, {"StuntRun", 0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.stunt + c.getAway) + " stars");
        // The statics and the store both outlive a case, so both are cleared. Otherwise the theme
        // 2 chosen in the second case would still be selected in the third, which expects 0.
        S::Reset();
        lw::Prefs::deleteAll();
        openThemePage(c.stunt, c.getAway);
        EXPECT_EQ(active("ThemePage/Cards/GetAwayLock"), c.stunt + c.getAway < 10);
        EXPECT_EQ(active("ThemePage/Cards/DestructionLock"), c.stunt + c.getAway < 21);
        ClickEventManager::CheckGUIClick(std::string(c.name));
        EXPECT_TRUE(buttons()->clickedNow) << "the theme rows take the lock either way";
        EXPECT_EQ(S::selectedThemeNumber, c.theme);
        EXPECT_EQ(garage()->missionInfoClicked, c.theme != 0);
        EXPECT_EQ(active("BriefingPage"), c.theme != 0);
        EXPECT_EQ(active("ThemePage"), c.theme == 0) << "a locked theme changes nothing on the screen";
        // Bound by reference, so the check after wait() reads the garage's field again and not a
        // value saved before it.
        const bool& debounce = std::string(c.name) == "GetAway" ? garage()->lockGetaway : garage()->lockDestruction;
        if (c.theme == 0 && std::string(c.name) != "StuntRun") {
            EXPECT_TRUE(debounce);
            // This sets an upper bound only: the flag raised by the refused click has to be down
            // after 2.05 s, and how much sooner it drops is not checked.
            wait(2.05);
            EXPECT_FALSE(debounce);
        }
    }
}

// With nothing completed only page 0 can be played. Paging still reaches the later missions, but
// shows the lock sign there in place of the play button.
TEST_F(MissionSelection, PagingShowsTheLockSignForMissionsNotOpenYet) {
    openThemePage(6, 4); // GetAway open, nothing completed
    ClickEventManager::CheckGUIClick(std::string("GetAway"));
    MissionInfoPage* page = briefing();
    EXPECT_EQ(page->number, 0);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(lockShown());
    EXPECT_EQ(text("BriefingPage/Info/Objective"), "Avoid Getting Busted");
    EXPECT_EQ(earnedStars(), 3);
    EXPECT_TRUE(active("BriefingPage/Titles/Title2"));
    EXPECT_FALSE(active("BriefingPage/Titles/Title1"));

    garage()->NextMission();
    EXPECT_EQ(page->number, 1);
    EXPECT_FALSE(playShown());
    EXPECT_TRUE(lockShown());
    // The star comes from the stored record, the 1 in "3_1_0_0_0_", so it shows even though this
    // mission is still locked.
    EXPECT_EQ(earnedStars(), 1);
    // Title pictures are numbered from 1, so page number 1 uses "MissionTitle2".
    EXPECT_EQ(image("BriefingPage/Info/MissionTitle")->texture, "MissionTitle2");
    garage()->NextMission();
    EXPECT_EQ(page->number, 2);
    // Mission 3: what the results page pays and the totals it awards stars at.
    EXPECT_EQ(text("BriefingPage/Info/Reward"), "Mission Reward 4000");
    // The second star's total equals the reward, so a win without bonuses reaches it. The third
    // star at 8000 takes another 4000 in bonuses.
    EXPECT_EQ(text("BriefingPage/Info/Star2Val"), "4000");
    EXPECT_EQ(text("BriefingPage/Info/Star3Val"), "8000");
    garage()->PrevMission();
    garage()->PrevMission();
    EXPECT_EQ(page->number, 0);
    EXPECT_TRUE(playShown());
    EXPECT_FALSE(lockShown());
    // One step more than there are pages to go back: the number must stay at 0 and not become -1,
    // and the stars shown must stay those of the first mission.
    garage()->PrevMission();
    EXPECT_EQ(page->number, 0) << "nothing before the first mission";
    EXPECT_EQ(earnedStars(), 3);
}

// What the briefing shows is what the drive pays and awards: for each
// mission, the reward the results page pays, and the star totals at which it
// gives the second and the third star.
TEST_F(MissionSelection, TheBriefingShowsWhatTheResultsPagePays) {
    struct Shown {
        std::string reward;
        int star2, star3;
    };
    std::vector<Shown> shown;
    // Four completed missions make the briefing open on page 4, the last one, so all five can be
    // read. Four steps back then lead to page 0.
    openThemePage(0, 0, 0, 4);
    ClickEventManager::CheckGUIClick(std::string("StuntRun"));
    ASSERT_EQ(briefing()->number, 4);
    for (int i = 0; i < 4; ++i) garage()->PrevMission();
    ASSERT_EQ(briefing()->number, 0);
    // Each page is read before paging on. The fifth NextMission() is made on the last page, where
    // it changes nothing.
    for (int n = 0; n < 5; ++n) {
        shown.push_back({text("BriefingPage/Info/Reward"), std::stoi(text("BriefingPage/Info/Star2Val")),
                         std::stoi(text("BriefingPage/Info/Star3Val"))});
        garage()->NextMission();
    }
    for (int mission = 1; mission <= 5; ++mission) {
        const Shown& s = shown[size_t(mission - 1)];
        // As the second star's total is the reward itself, the gap between the two totals is the
        // exact bonus needed for the third star. With totals of 4000 and 8000 the bonuses are 3800
        // and 4000, which give 7800 for two stars and 8000 for three.
        for (const int bonus : {s.star3 - s.star2 - 200, s.star3 - s.star2}) {
            SCOPED_TRACE("mission " + std::to_string(mission) + ", bonuses " + std::to_string(bonus));
            // The selection has to stand before load(), because the driving scene takes its
            // mission and reward from it.
            S::selectedThemeNumber = 1;
            S::selectedLevelNumber = mission;
            S::selectedCartoShow = 1;
            // Cleared for every drive, so the stars checked below were awarded by this drive and
            // not by the one before with the other bonus.
            S::unlockedStarsTheme1 = {0, 0, 0, 0, 0};
            // One world serves all ten drives, so each starts again at normal speed, whatever time
            // scale the last one ended with.
            world->setTimeScale(1.0f);
            load("GameScene1");
            frame();
            GameManager* gm = GameManager::_manager;
            ASSERT_NE(gm, nullptr);
            EXPECT_EQ(s.reward, "Mission Reward " + std::to_string(gm->missionScore));
            gm->jumpScore = bonus;
            gm->GameCompleted();
            // The completed status comes some time after GameCompleted(), so the total and the
            // stars are read only once the wait is over and the status is confirmed.
            wait(2.1);
            ASSERT_EQ(gm->_status, gameStatus::completed);
            // The total is the reward and the bonuses; stars 1 and 2 come with any win.
            EXPECT_GE(gm->totalScore, s.star2);
            EXPECT_EQ(S::unlockedStarsTheme1[size_t(mission - 1)], gm->totalScore >= s.star3 ? 3 : 2);
            // Makes sure the two bonuses really fall on either side of the third star. Without
            // this, the check above could pass with both drives on the same side.
            EXPECT_EQ(gm->totalScore >= s.star3, bonus == s.star3 - s.star2) << gm->totalScore;
        }
    }
}

// Five missions have the numbers 0 to 4, so a stored count of 7 is cut to 4, and the briefing
// opens on a page that exists and can be played.
TEST_F(MissionSelection, ACompletedCountBeyondTheMissionsOpensOnTheLastOne) {
    openThemePage(0, 0, 0, 7);
    EXPECT_EQ(S::theme1CompletedLevels, 4) << "the theme page keeps the count to the missions there are";
    ClickEventManager::CheckGUIClick(std::string("StuntRun"));
    EXPECT_EQ(briefing()->number, 4);
    EXPECT_TRUE(playShown());
    garage()->NextMission();
    EXPECT_EQ(briefing()->number, 4);
    EXPECT_TRUE(playShown());
}

TEST_F(MissionSelection, PlayStartsTheShownMissionWithTheShownCar) {
    // Cars 1 to 3 are owned and car 3 is the one in use, which is the number expected in
    // "CurrentlyUsingCar" after play.
    storeProgress("1_1_1_0_0_", 0, 0, 3);
    lw::Prefs::setInt("Theme3UnlockedLevels", 3);
    // 15 + 6 = 21 stars are just enough to open Destruction; with one less the click below would
    // not lead to the briefing.
    stars(15, 6, 0);
    openGarage();
    garage()->OnCarSelectionPlay();
    ClickEventManager::CheckGUIClick(std::string("Destruction"));
    ASSERT_EQ(briefing()->number, 3);
    // The counter also holds earlier placements, so only its rise is compared: pressing play must
    // add exactly one.
    const int ads = lw::Ads::calls();
    garage()->OnMissionPlayButton();
    EXPECT_EQ(S::selectedLevelNumber, 4);
    EXPECT_EQ(S::selectedThemeNumber, 3);
    EXPECT_EQ(lw::Prefs::getInt("CurrentlyUsingCar"), 3);
    EXPECT_EQ(lw::Ads::calls(), ads + 1);
    EXPECT_EQ(Loading::levelname, "GameScene1");
    frame();
    // Play does not go straight to the drive: the "Loading" scene comes first, and
    // Loading::levelname holds the scene to follow.
    EXPECT_EQ(world->sceneName(), "Loading");
}

// The same handler is called three times and its effect depends on the open page: briefing to
// themes, themes to cars, cars to the menu. The camera effect is allowed again only on the car
// page.
TEST_F(MissionSelection, BackGoesOnePageAtATime) {
    openThemePage(0, 0);
    ClickEventManager::CheckGUIClick(std::string("StuntRun"));
    ASSERT_TRUE(active("BriefingPage"));
    garage()->OnMissionBack();
    EXPECT_TRUE(active("ThemePage"));
    EXPECT_FALSE(active("BriefingPage"));
    EXPECT_TRUE(garage()->missionSelectionClicked);
    EXPECT_FALSE(garage()->cameraEffectCanPlay);
    garage()->OnMissionBack();
    EXPECT_TRUE(active("CarPage"));
    EXPECT_FALSE(active("ThemePage"));
    EXPECT_TRUE(garage()->cameraEffectCanPlay);
    garage()->OnMissionBack();
    EXPECT_EQ(Loading::levelname, "Menu");
}

// The briefing promises what the driving scene's level descriptions ask: the
// goal of each "StuntRun" and "Destruction" record is in its objective.
TEST_F(MissionSelection, ObjectivesCarryTheGoalsOfTheLevelDescriptions) {
    S::selectedThemeNumber = 1;
    S::selectedLevelNumber = 1;
    load("GameScene1");
    LevelsManager* levels = component<LevelsManager>("GameManager");
    ASSERT_NE(levels, nullptr);
    // Both lists are copied while the driving scene is loaded, so the records stay usable after
    // openGarage(), whatever becomes of the component that held them.
    const auto stunts = levels->_stuntLevels;
    const auto destruction = levels->_destruction;
    ASSERT_FALSE(stunts.empty());
    ASSERT_FALSE(destruction.empty());
    openGarage();
    for (int theme : {1, 3}) {
        const auto& records = theme == 1 ? stunts : destruction;
        for (size_t i = 0; i < records.size() && i < 5; ++i) {
            // The fraction is cut off, not rounded: a value of 12.7 would be looked for as "12".
            const std::string goal = std::to_string(int(std::trunc(records[i]._val)));
            const std::string shown = briefing()->ObjectiveText(theme, int(i));
            SCOPED_TRACE("theme " + std::to_string(theme) + " mission " + std::to_string(i + 1) + ": " + shown);
            // The spaces on both sides keep a goal of 5 from matching inside 15 or 50. They also
            // mean the number must stand between other words, neither first nor last and with no
            // punctuation touching it.
            EXPECT_NE(shown.find(" " + goal + " "), std::string::npos);
        }
    }
}

TEST_F(MissionSelection, ThemeBarsShowEachThemesStarsOutOfFifteen) {
    openThemePage(15, 2, 0); // stunt run full, getaway 2 of 15, destruction none
    const float expected[] = {1.0f, 2.0f / 15.0f, 0.0f};
    const char* bars[] = {"ThemePage/ThemeBars/Bar1", "ThemePage/ThemeBars/Bar2", "ThemePage/ThemeBars/Bar3"};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(component<lw::UIImage>(bars[i])->clampedFill(), expected[i]) << bars[i];
    // A star earned since (the record changed) shows the next time the page opens.
    S::getAwayStars = 3;
    garage()->OnMissionBack();
    garage()->OnCarSelectionPlay();
    frame();
    EXPECT_FLOAT_EQ(component<lw::UIImage>(bars[1])->clampedFill(), 3.0f / 15.0f);
}

} // namespace
} // namespace laneway_test
