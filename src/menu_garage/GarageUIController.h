#pragma once
// The garage screen: the car page (one of the roster's cars with its name,
// power figure and price panels, stepping between cars, buying the shown car with
// money or gold), the theme page and the mission briefing, the back steps
// between them and the way into the driving scene. It sits on the garage
// camera's object, next to the camera (MenuCamera) and the first-visit
// tutorial (GarageTuto). Buttons reach it by name through the command table.
#include "menu_garage/GarageTuto.h"
#include "menu_garage/MissionInfoPage.h"
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"
#include "ui/MoveUIBase.h"
#include "ui/Toast.h"

#include <string>
#include <vector>

class Roster;

class GarageUIController : public lw::Component {
public:
    static inline GarageUIController* _garageUi = nullptr; // the live garage controller

    // The car table (names, prices, price pictures) is the roster's, copied
    // here at the first frame; scene data leaves these empty.
    std::vector<std::string> buyCoins; // money price picture of each car
    std::vector<std::string> buyGold;  // gold price picture of each car
    lw::Ref<lw::ScreenText> carPowerVal;
    lw::ObjectRef buyDetailMain; // money price panel (its image is the "BuyCash" control)
    lw::ObjectRef goldDetailMain; // gold price panel (its image is the "BuyGold" control)
    lw::ObjectRef playButton;     // the car page's play control
    std::vector<lw::ObjectRef> cars; // the car models, one per roster car; exactly one is active
    std::vector<lw::Ref<MoveUIBase>> _animationParents;
    bool cameraEffectCanPlay = false; // the car page is current
    lw::ObjectRef carSelectionPage;
    lw::Ref<MissionInfoPage> _missionInfo;
    std::vector<int> carCostMoney;
    std::vector<int> carCostGold;
    lw::Ref<lw::ScreenText> totalGold, totalMoney;
    lw::Ref<lw::ScreenText> stunRunStars, destructionStars, getAwayStars, totalStars;
    lw::Ref<lw::ScreenText> carNameString;
    lw::Ref<lw::ScreenText> rideCaption; // over the name: "YOUR RIDE" on an owned car, "FOR SALE" otherwise
    lw::Ref<Toast> notEnough;            // the answer to a purchase the player cannot afford
    lw::Ref<GarageTuto> _garageTuto;
    std::vector<lw::ObjectRef> carImagesDown; // the thumbnail strip
    lw::ObjectRef glowEffect;
    lw::ObjectRef missionSelctionPage; // the theme page
    lw::ObjectRef missionInfoPage;     // the briefing page
    int carNumber = 1;
    bool carSet = false; // car-change lock, 1 s after each change
    bool missionSelectionClicked = false;
    bool missionInfoClicked = false;
    bool lockGetaway = false;
    bool lockDestruction = false;
    std::vector<std::string> carNamesStrings;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    // ---- the car page ----
    void ShowUi();
    void HideUi();
    void CheckUnlocks();
    void SetCarDetails(int carNumber);
    void SetDownCars();
    void SetDownCar(bool left);
    void SetCarForward();
    void SetCarBackward();
    void After1() { carSet = false; }
    void BuyCarWithMoney();
    void BuyCarWithGold();
    void SetString();
    void OnCarSelectionPlay();

    // ---- the theme page and the briefing ----
    void ThemeSelection();
    void SetThemeLock(bool getAway);
    void AfterGetAwayLock() { lockGetaway = false; }
    void AfterDestructionLock() { lockDestruction = false; }
    void NextMission();
    void PrevMission();
    void OnMissionPlayButton();
    // The theme page's entries beyond the missions: the endless road of a
    // theme (once its first mission is won) and the daily road of today
    // (once any first mission is won). A closed entry starts nothing.
    void OnEndlessPlay(int theme);
    void OnDailyPlay();
    // One page back: briefing to theme page, theme page to car page, car page
    // to the main menu. Also the garage's answer to the device back key.
    void OnMissionBack();

    // The thumbnail spacing of the strip, in reference pixels.
    static constexpr float thumbnailSpacing = 225.4f;

    static void declare(lw::TypeBuilder<GarageUIController>& t);

private:
    bool tutorialShowing() const;
    void setTutorialStep(int step);
    bool owned(int car) const;
    const Roster& roster() const;
    void buyShownCar(bool withGold);
    void refreshCurrency();
    void slidePanelsFrom(float x);
    void stepStrip(float offset, float duration);
    void refusePurchase(int panelIndex, const std::string& message);

    // Where each thumbnail's strip move ends, so a step that comes while the
    // last one still runs starts from there instead of losing the rest of it.
    std::vector<float> stripTargets_;
    // The price panels' resting x, kept from the start: a slide that comes
    // while the last one runs must not return to a place in mid-slide.
    float panelRest_[2] = {0.0f, 0.0f};
};
