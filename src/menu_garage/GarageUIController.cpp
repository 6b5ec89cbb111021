#include "menu_garage/GarageUIController.h"

#include "menu_garage/EndlessEntries.h"
#include "menu_garage/MissionSelectionBars.h"
#include "menu_garage/PageElements.h"
#include "platform/ads/Ads.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/ScreenFade.h"
#include "platform/tween/Tween.h"
#include "progress/DailyRoad.h"
#include "progress/FiveEntryText.h"
#include "progress/Loading.h"
#include "progress/ProgressRecord.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

#include <algorithm>

LW_REGISTER_COMPONENT(GarageUIController);
LW_STATIC_FIELD(GarageUIController, _garageUi);

using laneway_garage::entry;
using laneway_garage::setActive;
using laneway_garage::setImageEnabled;
using laneway_garage::setText;
using S = StaticVariables;

namespace {
constexpr const char* logTag = "garage";

// A theme's stars out of the most it can hold.
std::string starsOf(int stars, const Roster& roster, int theme) {
    const RosterTheme* t = roster.theme(theme);
    return std::to_string(stars) + "/" + std::to_string(t ? t->maxStars() : 0);
}
} // namespace

void GarageUIController::declare(lw::TypeBuilder<GarageUIController>& t) {
    LW_FIELD(t, buyCoins);
    LW_FIELD(t, buyGold);
    LW_FIELD(t, carPowerVal);
    LW_FIELD(t, buyDetailMain);
    LW_FIELD(t, goldDetailMain);
    LW_FIELD(t, playButton);
    LW_FIELD(t, cars);
    LW_FIELD(t, _animationParents);
    LW_FIELD(t, cameraEffectCanPlay);
    LW_FIELD(t, carSelectionPage);
    LW_FIELD(t, _missionInfo);
    LW_FIELD(t, carCostMoney).range(0, 1000000000);
    LW_FIELD(t, carCostGold).range(0, 1000000000);
    LW_FIELD(t, totalGold);
    LW_FIELD(t, totalMoney);
    LW_FIELD(t, stunRunStars);
    LW_FIELD(t, destructionStars);
    LW_FIELD(t, getAwayStars);
    LW_FIELD(t, totalStars);
    LW_FIELD(t, carNameString);
    LW_FIELD(t, rideCaption);
    LW_FIELD(t, notEnough);
    LW_FIELD(t, _garageTuto);
    LW_FIELD(t, carImagesDown);
    LW_FIELD(t, glowEffect);
    LW_FIELD(t, missionSelctionPage);
    LW_FIELD(t, missionInfoPage);
    LW_FIELD(t, carNumber);
    LW_FIELD(t, carSet);
    LW_FIELD(t, missionSelectionClicked);
    LW_FIELD(t, missionInfoClicked);
    LW_FIELD(t, lockGetaway);
    LW_FIELD(t, lockDestruction);
    LW_FIELD(t, carNamesStrings);
    t.message("ShowUi", &GarageUIController::ShowUi);
    t.message("HideUi", &GarageUIController::HideUi);
    t.message("CheckUnlocks", &GarageUIController::CheckUnlocks);
    t.message("SetDownCars", &GarageUIController::SetDownCars);
    t.message("SetCarForward", &GarageUIController::SetCarForward);
    t.message("SetCarBackward", &GarageUIController::SetCarBackward);
    t.message("After1", &GarageUIController::After1);
    t.message("BuyCarWithMoney", &GarageUIController::BuyCarWithMoney);
    t.message("BuyCarWithGold", &GarageUIController::BuyCarWithGold);
    t.message("SetString", &GarageUIController::SetString);
    t.message("OnCarSelectionPlay", &GarageUIController::OnCarSelectionPlay);
    t.message("ThemeSelection", &GarageUIController::ThemeSelection);
    t.message("AfterGetAwayLock", &GarageUIController::AfterGetAwayLock);
    t.message("AfterDestructionLock", &GarageUIController::AfterDestructionLock);
    t.message("NextMission", &GarageUIController::NextMission);
    t.message("PrevMission", &GarageUIController::PrevMission);
    t.message("OnMissionPlayButton", &GarageUIController::OnMissionPlayButton);
    t.message("OnMissionBack", &GarageUIController::OnMissionBack);
}

// ---- lifecycle ---------------------------------------------------------------------

void GarageUIController::onEnable() {
    if (!_garageUi) _garageUi = this;
}

void GarageUIController::onDisable() {
    if (_garageUi == this) _garageUi = nullptr;
}

void GarageUIController::onFirstFrame() {
    _garageTuto = get<GarageTuto>();
    if (lw::Object* page = missionInfoPage.get()) _missionInfo = page->get<MissionInfoPage>();

    // Names, prices and price pictures come from the roster, so what the page
    // shows and what a purchase charges are one table.
    const Roster& r = roster();
    const int carCount = r.carCount();
    carNamesStrings.clear();
    carCostMoney.clear();
    carCostGold.clear();
    buyCoins.clear();
    buyGold.clear();
    for (const RosterCar& car : r.cars) {
        carNamesStrings.push_back(car.name);
        carCostMoney.push_back(car.priceMoney);
        carCostGold.push_back(car.priceGold);
        buyCoins.push_back(car.moneyPicture);
        buyGold.push_back(car.goldPicture);
    }
    // The models and thumbnails are scene data: say once what is missing instead of showing nonsense.
    const auto check = [this, carCount](size_t size, const char* field) {
        if (size < size_t(carCount))
            lw::Log::error(logTag, "garage \"" + object().path() + "\": " + field + " has " + std::to_string(size) +
                                       " entries; the garage has " + std::to_string(carCount) + " cars");
    };
    check(cars.size(), "cars");
    check(carImagesDown.size(), "carImagesDown");

    if (lw::Object* panel = buyDetailMain.get()) panelRest_[0] = panel->transform().position().x;
    if (lw::Object* panel = goldDetailMain.get()) panelRest_[1] = panel->transform().position().x;
    // The progress load refuses a stored car number outside the roster; a
    // record set by other means is held to the roster's cars here.
    S::selectedCartoShow = std::clamp(S::currentlyUsingCar, 1, std::max(carCount, 1));
    for (size_t i = 0; i < cars.size(); ++i) setActive(cars[i], i == 0);
    ShowUi();
    cameraEffectCanPlay = true;
    setActive(missionInfoPage, false);
    // Every page is authored switched on, because the screen buttons only take
    // the images that show when they start; the theme page waits hidden too.
    setActive(missionSelctionPage, false);
    CheckUnlocks();
}

void GarageUIController::onFrame() { refreshCurrency(); }

void GarageUIController::refreshCurrency() {
    setText(totalGold, std::to_string(S::totalGameGold));
    setText(totalMoney, std::to_string(S::totalGameScore));
}

bool GarageUIController::tutorialShowing() const {
    const GarageTuto* tuto = _garageTuto.get();
    return tuto && tuto->tutoShowing;
}

void GarageUIController::setTutorialStep(int step) {
    if (GarageTuto* tuto = _garageTuto.get()) tuto->SetTuto(step);
}

bool GarageUIController::owned(int car) const { return entry(S::unlockedCars, car - 1, 0) != 0; }

const Roster& GarageUIController::roster() const { return Roster::of(world().content()); }

// ---- the car page ----------------------------------------------------------------------

void GarageUIController::ShowUi() {
    for (const auto& panel : _animationParents)
        if (MoveUIBase* p = panel.get()) p->CallStart();
}

void GarageUIController::HideUi() {
    for (const auto& panel : _animationParents)
        if (MoveUIBase* p = panel.get()) p->Reverse();
    setImageEnabled(buyDetailMain.get(), false);
    setImageEnabled(goldDetailMain.get(), false);
}

void GarageUIController::CheckUnlocks() {
    const Roster& r = roster();
    S::unlockedCars = FiveEntryText::Decode(S::unlockedCarString, r.carCount());
    setImageEnabled(buyDetailMain.get(), true);
    setImageEnabled(goldDetailMain.get(), false);
    if (S::unlockedCars[0] == 1) {
        setActive(playButton, true);
        SetCarDetails(S::selectedCartoShow);
        SetDownCars();
    } else {
        setActive(playButton, false);
        // Car 1 is the car shown, so it is also the one priced and sold.
        S::selectedCartoShow = 1;
        SetCarDetails(1);
    }
    refreshCurrency();
    setText(stunRunStars, starsOf(S::stuntLevelStars, r, 1));
    setText(destructionStars, starsOf(S::destroyLevelStars, r, 3));
    setText(getAwayStars, starsOf(S::getAwayStars, r, 2));
    setText(totalStars, std::to_string(MissionSelectionBars::StarTotal()));
    carNumber = S::selectedCartoShow;
    S::unlockedStarsTheme1 = FiveEntryText::Decode(S::unlockedStarsTheme1String, r.missionCount(1));
    S::unlockedStarsTheme2 = FiveEntryText::Decode(S::unlockedStarsTheme2String, r.missionCount(2));
    S::unlockedStarsTheme3 = FiveEntryText::Decode(S::unlockedStarsTheme3String, r.missionCount(3));
}

void GarageUIController::SetCarDetails(int number) {
    if (number != 1 && tutorialShowing()) return;
    const RosterCar* car = roster().car(number);
    if (!car) {
        lw::Log::error(logTag, "garage: there is no car " + std::to_string(number));
        return;
    }
    // The flash always ends clear: a fade still running from the last change
    // (a purchase right after a step) would otherwise be where it returns to.
    lw::ScreenFade::ensure().opacity = 0.0f;
    lw::Tween::cameraFadeFrom(0.5f, {.duration = 0.5f, .ease = lw::Ease::linear});
    object().sendMessage("MoveTheCamera");
    setText(carNameString, car->name);
    refreshCurrency();
    setText(carPowerVal, "(" + std::to_string(car->power) + ")");
    // "Your ride" only over a car the player owns; the others are in the shop.
    setText(rideCaption, owned(number) ? "YOUR RIDE" : "FOR SALE");
    for (size_t i = 0; i < cars.size(); ++i) setActive(cars[i], int(i) == number - 1);

    if (owned(number)) {
        setActive(playButton, true);
        setImageEnabled(buyDetailMain.get(), false);
        setImageEnabled(goldDetailMain.get(), false);
        return;
    }
    setImageEnabled(buyDetailMain.get(), true);
    laneway_garage::setPicture(buyDetailMain.get(), car->moneyPicture);
    setImageEnabled(goldDetailMain.get(), true);
    laneway_garage::setPicture(goldDetailMain.get(), car->goldPicture);
    setActive(playButton, false);
    // The other cars get their panels' slide from the strip step.
    if (number == 1) slidePanelsFrom(-1.5f);
}

// A purchase the player cannot afford: say so, and shake the price that is
// out of reach (the panel kicks sideways and settles back where it rests).
void GarageUIController::refusePurchase(int panelIndex, const std::string& message) {
    if (Toast* toast = notEnough.get()) toast->Show(message);
    lw::Object* panel = (panelIndex == 0 ? buyDetailMain : goldDetailMain).get();
    if (!panel) return;
    lw::Tween::stop(panel, lw::TweenKind::move);
    glm::vec3 p = panel->transform().position();
    p.x = panelRest_[panelIndex];
    panel->transform().setPosition(p);
    p.x += 0.04f;
    lw::Tween::moveTo(panel, p, {.duration = 0.5f, .ease = lw::Ease::punch, .axes = lw::Axes::x});
}

void GarageUIController::slidePanelsFrom(float x) {
    const lw::TweenOptions slide{.duration = 0.5f, .ease = lw::Ease::linear, .axes = lw::Axes::x};
    const lw::ObjectRef* panels[] = {&buyDetailMain, &goldDetailMain};
    for (int i = 0; i < 2; ++i) {
        lw::Object* panel = panels[i]->get();
        if (!panel) continue;
        if (lw::Tween::count(panel) > 0) {
            lw::Tween::stop(panel, lw::TweenKind::move);
            glm::vec3 p = panel->transform().position();
            p.x = panelRest_[i];
            panel->transform().setPosition(p);
        }
        lw::Tween::moveFrom(panel, {x, 0.0f, 0.0f}, slide);
    }
}

// The strip's thumbnails sit under a parent that maps reference pixels to the
// screen, so they move in its space: one step is one thumbnail spacing.
void GarageUIController::SetDownCars() { stepStrip(float(S::selectedCartoShow - 1) * -thumbnailSpacing, 0.4f); }

void GarageUIController::SetDownCar(bool left) {
    stepStrip(left ? -thumbnailSpacing : thumbnailSpacing, 0.8f);
    slidePanelsFrom(left ? 1.5f : -1.5f);
}

void GarageUIController::stepStrip(float offset, float duration) {
    stripTargets_.resize(carImagesDown.size(), 0.0f);
    for (size_t i = 0; i < carImagesDown.size(); ++i) {
        lw::Object* o = carImagesDown[i].get();
        if (!o) continue;
        lw::Transform& t = o->transform();
        if (lw::Tween::count(o) > 0) {
            lw::Tween::stop(o, lw::TweenKind::move);
            t.setLocalPosition({stripTargets_[i], t.localPosition().y, t.localPosition().z});
        }
        stripTargets_[i] = t.localPosition().x + offset;
        lw::Tween::moveBy(o, {offset, 0.0f, 0.0f}, {.duration = duration, .isLocal = true, .axes = lw::Axes::x});
    }
}

void GarageUIController::SetCarForward() {
    if (tutorialShowing() || carSet) return;
    if (carNumber >= roster().carCount()) return;
    ++carNumber;
    S::selectedCartoShow = carNumber;
    SetCarDetails(carNumber);
    SetDownCar(true);
    carSet = true;
    invoke("After1", 1.0f);
}

void GarageUIController::SetCarBackward() {
    if (tutorialShowing() || carSet) return;
    if (carNumber <= 1) return;
    --carNumber;
    S::selectedCartoShow = carNumber;
    SetCarDetails(carNumber);
    SetDownCar(false);
    carSet = true;
    invoke("After1", 1.0f);
}

// A car that is owned already is never paid for again: the buy controls are
// hidden then, but a press that reaches a purchase anyway must not take the
// player's money or gold.
void GarageUIController::BuyCarWithMoney() {
    lw::Log::info(logTag, "Buycarwithmoney....");
    buyShownCar(false);
}

// The car bought is the car shown (selectedCartoShow, kept equal to the page's
// car), at the roster's price for it: what is shown, priced and sold is one car.
void GarageUIController::buyShownCar(bool withGold) {
    const int car = S::selectedCartoShow;
    const RosterCar* offer = roster().car(car);
    if (!offer || owned(car)) return;
    int& purse = withGold ? S::totalGameGold : S::totalGameScore;
    const int price = withGold ? offer->priceGold : offer->priceMoney;
    if (purse < price) {
        refusePurchase(withGold ? 1 : 0, withGold ? "NOT ENOUGH GOLD" : "NOT ENOUGH COINS");
        return;
    }
    S::unlockedCars.resize(std::max(S::unlockedCars.size(), size_t(roster().carCount())), 0);
    {
        // The payment and the car it buys are stored together or not at all.
        lw::PrefGroup group;
        purse -= price;
        ProgressRecord::save(purse);
        S::unlockedCars[size_t(car - 1)] = 1;
        SetString();
    }
    SetCarDetails(car);
}

void GarageUIController::BuyCarWithGold() {
    lw::Log::info(logTag, "Buycarwithgold....");
    // The pointer moves on to the play control even when the gold is short.
    if (tutorialShowing()) setTutorialStep(3);
    buyShownCar(true);
}

void GarageUIController::SetString() {
    lw::PrefGroup group;
    ProgressRecord::store(S::unlockedCarString, FiveEntryText::Encode(S::unlockedCars));
    if (S::garageTutoshown == "false") {
        S::garageTutoshown = "true";
        ProgressRecord::save(S::garageTutoshown);
    }
}

void GarageUIController::OnCarSelectionPlay() {
    if (S::reloadClicked) {
        // A retry after a mission: straight back into it with the car shown now.
        S::selectedLevelNumber = S::tempSelectedLevel;
        S::selectedThemeNumber = S::tempSelectedTheme;
        S::reloadClicked = false;
        S::selectedRoad = RoadKind::mission;
        Loading::Open("GameScene1");
        return;
    }
    if (tutorialShowing()) {
        setTutorialStep(4);
        setActive(glowEffect, true);
    } else {
        setActive(glowEffect, false);
    }
    setActive(carSelectionPage, false);
    setActive(missionSelctionPage, true);
    missionSelectionClicked = true;
    cameraEffectCanPlay = false;
}

// ---- the theme page and the briefing ---------------------------------------------------------

void GarageUIController::ThemeSelection() {
    if (tutorialShowing()) {
        if (S::selectedThemeNumber != 1) return;
        setTutorialStep(5);
    }
    cameraEffectCanPlay = false;
    setActive(missionInfoPage, true);
    if (MissionInfoPage* info = _missionInfo.get()) info->OnStartGo();
    missionInfoClicked = true;
    setActive(missionSelctionPage, false);
    missionSelectionClicked = false;
    for (size_t i : {size_t(1), size_t(2)})
        if (MoveUIBase* p = entry(_animationParents, int(i), lw::Ref<MoveUIBase>()).get()) p->Reverse();
}

void GarageUIController::SetThemeLock(bool getAway) {
    bool& flag = getAway ? lockGetaway : lockDestruction;
    if (flag) return;
    flag = true;
    invoke(getAway ? "AfterGetAwayLock" : "AfterDestructionLock", 2.0f);
}

void GarageUIController::NextMission() {
    if (tutorialShowing()) return;
    if (MissionInfoPage* info = _missionInfo.get()) info->NextPage();
}

void GarageUIController::PrevMission() {
    if (tutorialShowing()) return;
    if (MissionInfoPage* info = _missionInfo.get()) info->PrevPage();
}

void GarageUIController::OnMissionPlayButton() {
    lw::Ads::show("levelselection");
    if (MissionInfoPage* info = _missionInfo.get()) S::selectedLevelNumber = info->number + 1;
    S::selectedRoad = RoadKind::mission;
    ProgressRecord::store(S::currentlyUsingCar, S::selectedCartoShow);
    Loading::Open("GameScene1");
}

void GarageUIController::OnEndlessPlay(int theme) {
    if (tutorialShowing() || !EndlessEntries::EndlessOpen(theme)) return;
    lw::Ads::show("levelselection");
    S::selectedThemeNumber = theme;
    S::selectedRoad = RoadKind::endless;
    ProgressRecord::store(S::currentlyUsingCar, S::selectedCartoShow);
    Loading::Open("GameScene1");
}

void GarageUIController::OnDailyPlay() {
    if (tutorialShowing() || !EndlessEntries::DailyOpen()) return;
    lw::Ads::show("levelselection");
    // The day is fixed when the drive starts: a run begun before midnight
    // (UTC) is that day's run to its end.
    S::dailyDay = DailyRoad::today();
    S::selectedThemeNumber = DailyRoad::themeOf(S::dailyDay);
    S::selectedRoad = RoadKind::daily;
    ProgressRecord::store(S::currentlyUsingCar, S::selectedCartoShow);
    Loading::Open("GameScene1");
}

void GarageUIController::OnMissionBack() {
    if (tutorialShowing()) return;
    if (missionSelectionClicked) {
        setActive(missionSelctionPage, false);
        missionSelectionClicked = false;
        setActive(carSelectionPage, true);
        cameraEffectCanPlay = true;
    } else if (missionInfoClicked) {
        setActive(missionInfoPage, false);
        missionInfoClicked = false;
        setActive(missionSelctionPage, true);
        missionSelectionClicked = true;
        for (size_t i : {size_t(1), size_t(2)})
            if (MoveUIBase* p = entry(_animationParents, int(i), lw::Ref<MoveUIBase>()).get()) p->CallStart();
    } else {
        Loading::Open("Menu");
    }
}
