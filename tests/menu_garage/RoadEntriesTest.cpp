// The theme page's entries beyond the missions: each theme's ENDLESS entry,
// the DAILY ROAD entry and its 7-day strip, and what their buttons start.
#include "GarageWorld.h"

#include "menu_garage/DailyRoadStrip.h"
#include "menu_garage/EndlessEntries.h"
#include "progress/DailyRoad.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

// Besides the stores, these tests depend on the day, so the clock can be fixed with today() and is
// released again after each test.
class RoadEntries : public GarageWorld {
protected:
    void TearDown() override {
        // The clock set by today() belongs to DailyRoad and not to the fixture, so it would stay
        // fixed for later tests if it were not cleared here.
        DailyRoad::setClock({});
        GarageWorld::TearDown();
    }
    // The garage on its theme page with these completed-missions counts.
    void openThemePage(int stunt, int getAway, int destruction, int stars = 21) {
        storeProgress("1_0_0_0_0_", 0, 0, 1);
        // The parameter hides the inherited method of the same name, hence the this->. The default
        // of 21 stars opens all three themes, which leaves the completed counts to decide about
        // the endless entries.
        this->stars(stars, 0, 0);
        lw::Prefs::setInt("Theme1UnlockedLevels", stunt);
        lw::Prefs::setInt("Theme2UnlockedLevels", getAway);
        lw::Prefs::setInt("Theme3UnlockedLevels", destruction);
        openGarage();
        garage()->OnCarSelectionPlay();
        frame();
        ASSERT_TRUE(active("ThemePage"));
    }
    static void today(int day) {
        // Days are counted from the epoch at 86400 seconds each. The extra hour puts the time
        // inside the day and not on its edge: day 20814 becomes 1798333200.
        DailyRoad::setClock([day] { return std::int64_t(day) * 86400 + 3600; });
    }
};

// Two conditions are kept apart: the star total opens the theme, and a mission won in that same
// theme opens its endless road. The daily road needs one win in any theme.
TEST_F(RoadEntries, AnEndlessRoadOpensWithItsThemesFirstMissionWon) {
    struct Case {
        int stunt, getAway, destruction, stars;
        const char* shown[3]; // per theme: "open", "locked" or "none" (the theme itself is closed)
        bool daily;
    };
    // In the third row 12 stars open GetAway but not Destruction; GetAway has no win yet, so its
    // entry is "locked", while Destruction shows "none". In the last row a single Destruction win
    // is enough for the daily road.
    const Case cases[] = {
        {0, 0, 0, 0, {"locked", "none", "none"}, false},
        {1, 0, 0, 9, {"open", "none", "none"}, true},
        {4, 0, 0, 12, {"open", "locked", "none"}, true},
        {4, 2, 0, 21, {"open", "open", "locked"}, true},
        {0, 0, 1, 21, {"locked", "locked", "open"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stunt) + "/" + std::to_string(c.getAway) + "/" + std::to_string(c.destruction));
        S::Reset();
        lw::Prefs::deleteAll();
        // Stored for every case, but checked only where the first theme's entry is open.
        lw::Prefs::setInt("EndlessBest1", 4321);
        openThemePage(c.stunt, c.getAway, c.destruction, c.stars);
        for (int t = 1; t <= 3; ++t) {
            const std::string n = std::to_string(t);
            const std::string shown = c.shown[t - 1];
            // For "none" both this check and the next expect false: a closed theme shows neither
            // the open entry nor its lock.
            EXPECT_EQ(active("ThemePage/Cards/EndlessOpen" + n), shown == "open") << "theme " << t;
            EXPECT_EQ(active("ThemePage/Cards/EndlessLock" + n), shown == "locked") << "theme " << t;
        }
        // One side is made a std::string so that the characters are compared and not the two
        // pointers.
        if (c.shown[0] == std::string("open")) {
            EXPECT_EQ(text("ThemePage/Cards/EndlessOpen1/Best"), "BEST 4321");
        }
        EXPECT_EQ(imageOn("ThemePage/Daily/DailyRoad"), c.daily);
        EXPECT_EQ(active("ThemePage/Daily/DailyLocked"), !c.daily);
    }
}

TEST_F(RoadEntries, TheEndlessButtonStartsThatThemesRoad) {
    openThemePage(1, 0, 0, 9);
    tapButton("ThemePage/Cards/EndlessOpen1/Endless1");
    EXPECT_EQ(S::selectedRoad, RoadKind::endless);
    EXPECT_EQ(S::selectedThemeNumber, 1);
    EXPECT_EQ(Loading::levelname, "GameScene1");
    EXPECT_EQ(lw::Prefs::getInt("CurrentlyUsingCar"), 1);
}

// With no mission won both entries are closed. The click must leave the road kind at mission, name
// no scene to load and keep the theme page open.
TEST_F(RoadEntries, AClosedEntryStartsNothing) {
    openThemePage(0, 0, 0, 0);
    // The row is reachable by name even with its button hidden.
    ClickEventManager::CheckGUIClick(std::string("Endless1"));
    ClickEventManager::CheckGUIClick(std::string("DailyRoad"));
    EXPECT_EQ(S::selectedRoad, RoadKind::mission);
    EXPECT_TRUE(Loading::levelname.empty());
    EXPECT_TRUE(active("ThemePage"));
}

TEST_F(RoadEntries, TheDailyButtonStartsTodaysRoadAndAMissionGoesBackToMissions) {
    today(20814); // theme 1 that day
    openThemePage(1, 0, 0, 9);
    EXPECT_EQ(text("ThemePage/Daily/Theme"), "TODAY: STUNT RUN");
    tapButton("ThemePage/Daily/DailyRoad");
    EXPECT_EQ(S::selectedRoad, RoadKind::daily);
    EXPECT_EQ(S::dailyDay, 20814);
    EXPECT_EQ(S::selectedThemeNumber, 1);
    EXPECT_EQ(Loading::levelname, "GameScene1");

    // Back in the garage, a mission is a mission again.
    Loading::levelname.clear();
    // There is no S::Reset() before this, so the daily choice made above is still set when the
    // garage opens. The check at the end shows that starting a mission does not keep it.
    openThemePage(1, 0, 0, 9);
    ClickEventManager::CheckGUIClick(std::string("StuntRun"));
    garage()->OnMissionPlayButton();
    EXPECT_EQ(S::selectedRoad, RoadKind::mission);
}

TEST_F(RoadEntries, TheStripShowsTheLastSevenDaysTodayLast) {
    today(20820); // 2027-01-02
    // The strip covers days 20814 to 20820. Day 20813 is one too old, so its 77 must not appear,
    // and days without an entry show "-".
    lw::Prefs::setString("DailyBests", "20820:900;20818:400;20814:120;20813:77");
    openThemePage(1, 0, 0, 9);
    const char* dates[] = {"27 DEC", "28 DEC", "29 DEC", "30 DEC", "31 DEC", "1 JAN", "TODAY"};
    const char* scores[] = {"120", "-", "-", "-", "400", "-", "900"};
    // Cell k + 1 stands for day 20814 + k: Day1 is 27 December with 120, Day5 is day 20818 with
    // 400, and Day7 is today with 900.
    for (int k = 0; k < 7; ++k) {
        const std::string cell = "ThemePage/Daily/Day" + std::to_string(k + 1);
        EXPECT_EQ(text(cell + "/Date"), dates[k]) << cell;
        EXPECT_EQ(text(cell + "/Score"), scores[k]) << cell;
    }
}

} // namespace
} // namespace laneway_test
