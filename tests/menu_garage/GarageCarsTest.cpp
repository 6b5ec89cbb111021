// The garage's car page: what it opens on, purchases, the stored car-unlock
// string, the car-change lock, the retry path.
#include "GarageWorld.h"

#include "platform/gui/UILabel.h"
#include "platform/tween/ScreenFade.h"

#include <algorithm>
#include <cmath>

namespace laneway_test {
namespace {

using S = StaticVariables;

// Drives the garage's car page from a written progress record. A test stores owned cars, totals
// and the last car driven, loads the scene, then steps, clicks or buys and reads back the screen.
// The live totals in StaticVariables and the values in the preference store are checked
// separately, since a purchase has to change both. Progress must be written before the scene is
// loaded, because the scene's loader reads it then.
class GarageCars : public GarageWorld {};

TEST_F(GarageCars, FreshProgressOpensOnCarOneWithBothPricesSlidingInAndNoPlay) {
    openGarage(); // a new store: no car, 5 gold, no money
    EXPECT_EQ(garage()->carNumber, 1);
    EXPECT_EQ(activeCar(), 1);
    EXPECT_FALSE(active("CarPage/Bottom/CarSelectionPlay"));
    EXPECT_TRUE(imageOn("CarPage/Bottom/BuyCash"));
    EXPECT_TRUE(imageOn("CarPage/Bottom/BuyGold"));
    EXPECT_EQ(image("CarPage/Bottom/BuyCash")->texture, "PriceCash1");
    EXPECT_EQ(image("CarPage/Bottom/BuyGold")->texture, "PriceGold1");
    // openGarage runs a single frame, so the panels are caught at the very start of their slide;
    // the wait below lets them finish.
    EXPECT_FLOAT_EQ(x("CarPage/Bottom/BuyCash"), -1.5f) << "the panels start their slide off the left edge";
    EXPECT_FLOAT_EQ(x("CarPage/Bottom/BuyGold"), -1.5f);
    const float strip = localX("CarPage/Bottom/Strip/CAR1");
    wait(1.0);
    EXPECT_NEAR(x("CarPage/Bottom/BuyCash"), 60.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(x("CarPage/Bottom/BuyGold"), 440.0f / 800.0f, 1e-4f);
    EXPECT_FLOAT_EQ(localX("CarPage/Bottom/Strip/CAR1"), strip) << "car 1: the strip stays";
    EXPECT_EQ(text("CarPage/CarInfo/Power"), "(205)");
    EXPECT_EQ(text("CarPage/CarInfo/Caption"), "FOR SALE") << "not the player's ride yet";
    EXPECT_EQ(text("TopBar/Gold"), "5");
    EXPECT_EQ(text("TopBar/Money"), "0");
}

// Shows that the page opens on the stored current car even when it is not owned: only car 1 is
// unlocked here, yet car 3 is shown with its price and without the play button.
TEST_F(GarageCars, OwnedFirstCarOpensOnTheLastCarDrivenWithTheStripMovedToIt) {
    storeProgress("1_0_0_0_0_", 0, 0, 3);
    // Three different counts, so that swapped theme read-outs would show; the top bar adds them
    // up, 4 + 2 + 1 = 7.
    stars(4, 2, 1);
    load("Garage");
    // Read between the load and the first frame. openGarage would already have run that frame, and
    // the strip's starting place would be lost.
    const float strip = find("CarPage/Bottom/Strip/CAR1")->transform().localPosition().x;
    frame();
    wait(1.0);
    EXPECT_EQ(garage()->carNumber, 3);
    EXPECT_EQ(S::selectedCartoShow, 3);
    EXPECT_EQ(activeCar(), 3);
    // The strip moves 225.4 to the left for each car past the first, so car 3 gives 2 * -225.4 =
    // -450.8.
    EXPECT_NEAR(localX("CarPage/Bottom/Strip/CAR1") - strip, -450.8f, 1e-3f);
    EXPECT_EQ(image("CarPage/Bottom/BuyCash")->texture, "PriceCash3") << "car 3 is not owned";
    EXPECT_FALSE(active("CarPage/Bottom/CarSelectionPlay"));
    // The names are indexed from 0, so car 3 is entry 2.
    EXPECT_EQ(text("CarPage/CarInfo/Name"), garage()->carNamesStrings[2]);
    EXPECT_EQ(text("ThemePage/Cards/StuntStars"), "4/15");
    EXPECT_EQ(text("ThemePage/Cards/GetAwayStars"), "2/15");
    EXPECT_EQ(text("ThemePage/Cards/DestructionStars"), "1/15");
    EXPECT_EQ(text("TopBar/Stars"), "7");
}

// Buys car 2 with each currency, once holding exactly its price and once holding one less. This
// pins the comparison to "at least the price" and checks that a refusal changes neither the totals
// nor the stored cars.
TEST_F(GarageCars, PurchasesAtTheExactPriceAreAcceptedAndOneShortIsRefused) {
    struct Case {
        bool gold;
        int held;
        int priceOffset; // held - price
        bool bought;
    };
    const Case cases[] = {{false, 0, 0, true}, {false, 0, -1, false}, {true, 0, 0, true}, {true, 0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gold ? "gold" : "money") + (c.bought ? " exact" : " short"));
        // The record and the store outlive a pass of the loop, so both are cleared, or a car
        // bought in one case would be owned in the next.
        S::Reset();
        lw::Prefs::deleteAll();
        storeProgress("1_0_0_0_0_", 0, 0, 1);
        openGarage();
        // Prices are indexed from 0 as well: entry 1 belongs to car 2.
        const int price = c.gold ? garage()->carCostGold[1] : garage()->carCostMoney[1];
        // The amount goes only into the live record after loading, while the store still holds 0.
        // A refusal that saved the total would therefore leave price - 1 in the store, and the
        // check for 0 below would catch it.
        const int held = price + c.priceOffset;
        (c.gold ? S::totalGameGold : S::totalGameScore) = held;
        EXPECT_EQ(text("CarPage/CarInfo/Caption"), "YOUR RIDE") << "car 1 is owned";
        garage()->SetCarForward(); // car 2
        ASSERT_EQ(S::selectedCartoShow, 2);
        EXPECT_EQ(text("CarPage/CarInfo/Caption"), "FOR SALE");
        wait(1.0); // the price panels have slid in
        const char* panel = c.gold ? "CarPage/Bottom/BuyGold" : "CarPage/Bottom/BuyCash";
        // The resting place is taken after the slide has ended; the shake is measured against it.
        const float rest = x(panel);
        ClickEventManager::CheckGUIClick(std::string(c.gold ? "BuyGold" : "BuyCash"));
        const char* key = c.gold ? "TotalGold" : "TotalMoney";
        if (c.bought) {
            EXPECT_EQ(c.gold ? S::totalGameGold : S::totalGameScore, 0);
            EXPECT_EQ(lw::Prefs::getInt(key), 0);
            // Only the second field flips: the fields stand for cars 1 to 5 in order.
            EXPECT_EQ(lw::Prefs::getString("UnlockedCars"), "1_1_0_0_0_");
            EXPECT_TRUE(active("CarPage/Bottom/CarSelectionPlay"));
            EXPECT_FALSE(imageOn("CarPage/Bottom/BuyCash"));
            EXPECT_FALSE(imageOn("CarPage/Bottom/BuyGold"));
            EXPECT_EQ(text("CarPage/CarInfo/Caption"), "YOUR RIDE");
            EXPECT_FALSE(active("Notice/Panel"));
        } else {
            EXPECT_EQ(c.gold ? S::totalGameGold : S::totalGameScore, held);
            EXPECT_EQ(lw::Prefs::getInt(key), 0) << "nothing stored";
            EXPECT_EQ(lw::Prefs::getString("UnlockedCars"), "1_0_0_0_0_");
            EXPECT_FALSE(active("CarPage/Bottom/CarSelectionPlay"));
            // The refusal shows: a message, and the price shakes and settles back.
            EXPECT_TRUE(active("Notice/Panel"));
            EXPECT_EQ(component<lw::UILabel>("Notice/Panel/Text")->text, c.gold ? "NOT ENOUGH GOLD" : "NOT ENOUGH COINS");
            // The shake swings through the resting place, so a single sample could miss it. The
            // largest distance over 30 frames is kept instead.
            float furthest = 0.0f;
            for (int i = 0; i < 30; ++i) {
                frame();
                furthest = std::max(furthest, std::abs(x(panel) - rest));
            }
            EXPECT_GT(furthest, 0.01f) << "the price shook";
            wait(0.2);
            EXPECT_NEAR(x(panel), rest, 1e-4f) << "and came back to rest";
            wait(1.5);
            EXPECT_FALSE(active("Notice/Panel")) << "the message goes by itself";
        }
        // A purchase updates the stored string but not the copy in the record, so code that needs
        // the current ownership cannot rely on unlockedCarString after a purchase.
        EXPECT_EQ(S::unlockedCarString, "1_0_0_0_0_") << "the record's text stays as loaded";
    }
}

// Calls the two buy methods directly rather than through the price buttons, so the methods
// themselves have to turn down a car that is already owned.
TEST_F(GarageCars, AnOwnedCarIsNeverPaidForAgain) {
    storeProgress("1_1_0_0_0_", 50000, 40, 2);
    openGarage();
    ASSERT_EQ(S::selectedCartoShow, 2);
    garage()->BuyCarWithMoney();
    garage()->BuyCarWithGold();
    EXPECT_EQ(S::totalGameScore, 50000);
    EXPECT_EQ(S::totalGameGold, 40);
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 50000);
    EXPECT_EQ(lw::Prefs::getInt("TotalGold"), 40);
}

// A step and a purchase both start the flash. It begins near half opacity and must end at exactly
// 0, or the garage would stay tinted.
TEST_F(GarageCars, EveryCarChangeFlashesTheScreenAndEndsClear) {
    storeProgress("1_0_0_0_0_", 8000, 0, 1);
    openGarage();
    wait(1.0);
    garage()->SetCarForward();
    frame();
    EXPECT_NEAR(lw::ScreenFade::current()->opacity, 0.5f, 0.05f);
    wait(0.25);
    garage()->BuyCarWithMoney(); // a second change while the first flash fades
    frame();
    // Being back near 0.5 shows that the second change starts the flash afresh instead of letting
    // the first one fade on.
    EXPECT_NEAR(lw::ScreenFade::current()->opacity, 0.5f, 0.05f);
    wait(0.6);
    EXPECT_FLOAT_EQ(lw::ScreenFade::current()->opacity, 0.0f);
}

// Checks the one-second pause between steps and the stops at both ends. The waits of 1.05 s lie
// just past that pause, so a step that fails after one is refused by the range and not by the
// time.
TEST_F(GarageCars, CarStepsKeepToOnePerSecondAndToTheFiveCars) {
    storeProgress("1_1_1_1_1_", 0, 0, 1);
    openGarage();
    ClickEventManager::CheckGUIClick(std::string("CarFront"));
    garage()->SetCarForward(); // within the second: ignored
    EXPECT_EQ(garage()->carNumber, 2);
    wait(1.05);
    garage()->SetCarForward();
    // Comes straight after an accepted step, so it is dropped: 2 becomes 3, not 4.
    garage()->SetCarForward();
    EXPECT_EQ(garage()->carNumber, 3);
    // Four tries from car 3 give 4, 5, 5, 5.
    for (int i = 0; i < 4; ++i) {
        wait(1.05);
        garage()->SetCarForward();
    }
    EXPECT_EQ(garage()->carNumber, 5) << "no step past the last car";
    EXPECT_EQ(activeCar(), 5);
    wait(1.05);
    garage()->SetCarBackward();
    EXPECT_EQ(garage()->carNumber, 4);
    EXPECT_EQ(S::selectedCartoShow, 4);
    EXPECT_EQ(text("CarPage/CarInfo/Power"), "(235)");
    EXPECT_TRUE(active("CarPage/Bottom/CarSelectionPlay")) << "every car is owned";
    // Five tries from car 4 give 3, 2, 1, 1, 1.
    for (int i = 0; i < 5; ++i) {
        wait(1.05);
        garage()->SetCarBackward();
    }
    EXPECT_EQ(garage()->carNumber, 1) << "no step before the first car";
}

// Interrupts the opening move towards car 3 with a step to car 4. The strip must end three car
// widths from its start, so the new move has to aim at a fixed place; adding one width to a
// half-finished move would leave it short.
TEST_F(GarageCars, AStepDuringTheOpeningStripMoveKeepsTheStripOnTheShownCar) {
    storeProgress("1_1_1_1_1_", 0, 0, 3);
    load("Garage");
    const float strip = find("CarPage/Bottom/Strip/CAR1")->transform().localPosition().x;
    frame();
    wait(0.1); // the strip is still on its way to car 3
    garage()->SetCarForward();
    wait(1.0);
    EXPECT_NEAR(localX("CarPage/Bottom/Strip/CAR1") - strip, 3 * -225.4f, 1e-3f);
}

TEST_F(GarageCars, AStepDuringThePriceSlideStillBringsThePanelsHome) {
    // With no car owned, car 2 is for sale too, so the price panels are still needed after the
    // step.
    storeProgress("0_0_0_0_0_", 0, 0, 1); // the first visit was left before the purchase
    openGarage();
    ASSERT_FALSE(tutorial()->tutoShowing);
    wait(0.2); // the panels are on their way in
    garage()->SetCarForward();
    wait(1.0);
    EXPECT_NEAR(x("CarPage/Bottom/BuyCash"), 60.0f / 800.0f, 1e-4f);
    EXPECT_NEAR(x("CarPage/Bottom/BuyGold"), 440.0f / 800.0f, 1e-4f);
}

// A tap on a thumbnail moves the page only when that car is next to the one shown. With car 3
// shown, CAR2 and CAR4 work, while CAR1, CAR3 and CAR5 leave it at 3.
TEST_F(GarageCars, ThumbnailTapsStepOneCarTowardsANeighbour) {
    struct Case {
        int shown;
        const char* name;
        int after;
    };
    const Case cases[] = {{3, "CAR2", 2}, {3, "CAR4", 4}, {3, "CAR1", 3}, {3, "CAR3", 3}, {3, "CAR5", 3},
                          {1, "CAR2", 2}, {5, "CAR4", 4}, {2, "CAR1", 1}, {4, "CAR5", 5}, {1, "CAR3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with car " + std::to_string(c.shown) + " shown");
        S::Reset();
        lw::Prefs::deleteAll();
        storeProgress("1_1_1_1_1_", 0, 0, c.shown);
        openGarage();
        ClickEventManager::CheckGUIClick(std::string(c.name));
        EXPECT_EQ(S::selectedCartoShow, c.after);
        EXPECT_FALSE(buttons()->clickedNow) << "the thumbnails take no click lock";
    }
}

// Follows a pending retry through a detour to the menu and back. The flag and the two temporary
// selections must survive until play is pressed, which then copies them into the real selection
// and clears the flag.
TEST_F(GarageCars, RetryStartsThePreviousMissionAtOnceWithTheCarShown) {
    storeProgress("1_1_0_0_0_", 0, 0, 1);
    openGarage();
    S::reloadClicked = true;
    S::tempSelectedLevel = 3;
    S::tempSelectedTheme = 2;
    garage()->OnMissionBack(); // to the menu first: the retry stays pending
    EXPECT_TRUE(S::reloadClicked);
    EXPECT_EQ(Loading::levelname, "Menu");
    // The target scene's name is set at once, but the change to the loading scene is seen only
    // after the next frame.
    frame();
    EXPECT_EQ(world->sceneName(), "Loading");

    load("Garage");
    frame();
    wait(1.05);
    // Car 2 is owned, so it can be driven. It also differs from the stored car 1, which lets the
    // checks tell the car shown from the car stored.
    garage()->SetCarForward();
    ClickEventManager::CheckGUIClick(std::string("CarSelectionPlay"));
    EXPECT_FALSE(S::reloadClicked);
    EXPECT_EQ(S::selectedLevelNumber, 3);
    EXPECT_EQ(S::selectedThemeNumber, 2);
    EXPECT_EQ(S::selectedCartoShow, 2);
    EXPECT_EQ(Loading::levelname, "GameScene1");
    EXPECT_EQ(lw::Prefs::getInt("CurrentlyUsingCar"), 1) << "not stored on the retry path";
    EXPECT_FALSE(garage()->missionSelectionClicked) << "the theme page is skipped";
    frame();
    EXPECT_EQ(world->sceneName(), "Loading");
}

// Clicks each name on a screen without a garage: the lock depends on the name alone, while the
// action needs the garage.
TEST_F(GarageCars, GarageRowsTakeTheLockAsTheTableSaysAndDoNothingOutsideTheGarage) {
    struct Row {
        const char* name;
        bool locks;
    };
    const Row rows[] = {{"CarFront", true},     {"CarBack", true},     {"CAR1", false},       {"CAR5", false},
                        {"BuyCash", false},     {"BuyGold", false},    {"CarSelectionPlay", true},
                        {"StuntRun", true},     {"GetAway", true},     {"Destruction", true}, {"MissionPlay", true},
                        {"MissionBack", true},  {"NextMission", true}, {"PrevMission", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        S::Reset();
        // A marker value: a row that asked for another scene would overwrite it.
        Loading::levelname = "unchanged";
        loadScreen(""); // no garage here
        ClickEventManager::CheckGUIClick(std::string(r.name));
        EXPECT_EQ(buttons()->clickedNow, r.locks);
        frame();
        EXPECT_EQ(world->sceneName(), "UiTest");
        EXPECT_EQ(Loading::levelname, "unchanged");
        EXPECT_EQ(S::selectedThemeNumber, 0);
    }
}

} // namespace
} // namespace laneway_test
