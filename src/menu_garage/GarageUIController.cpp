#include "menu_garage/GarageUIController.h"

#include "menu_garage/PageElements.h"
#include "platform/ads/Ads.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/ScreenFade.h"
#include "platform/tween/Tween.h"
#include "progress/FiveEntryText.h"
#include "progress/Loading.h"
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
constexpr int carCount = 5;
const std::string noText;

std::string starsOf(int stars) { return std::to_string(stars) + "/15"; }
} // namespace

void GarageUIController::declare(lw::TypeBuilder<GarageUIController>& t) {
    t.field("buyCoins", &GarageUIController::buyCoins);
    t.field("buyGold", &GarageUIController::buyGold);
    t.field("carPowerVal", &GarageUIController::carPowerVal);
    t.field("buyDetailMain", &GarageUIController::buyDetailMain);
    t.field("goldDetailMain", &GarageUIController::goldDetailMain);
    t.field("playButton", &GarageUIController::playButton);
    t.field("cars", &GarageUIController::cars);
    t.field("_animationParents", &GarageUIController::_animationParents);
    t.field("cameraEffectCanPlay", &GarageUIController::cameraEffectCanPlay);
    t.field("carSelectionPage", &GarageUIController::carSelectionPage);
    t.field("_missionInfo", &GarageUIController::_missionInfo);
    t.field("carCostMoney", &GarageUIController::carCostMoney).range(0, 1000000000);
    t.field("carCostGold", &GarageUIController::carCostGold).range(0, 1000000000);
    t.field("totalGold", &GarageUIController::totalGold);
    t.field("totalMoney", &GarageUIController::totalMoney);
    t.field("stunRunStars", &GarageUIController::stunRunStars);
    t.field("destructionStars", &GarageUIController::destructionStars);
    t.field("getAwayStars", &GarageUIController::getAwayStars);
    t.field("totalStars", &GarageUIController::totalStars);
    t.field("carNameString", &GarageUIController::carNameString);
    t.field("rideCaption", &GarageUIController::rideCaption);
    t.field("notEnough", &GarageUIController::notEnough);
    t.field("_garageTuto", &GarageUIController::_garageTuto);
    t.field("carImagesDown", &GarageUIController::carImagesDown);
    t.field("glowEffect", &GarageUIController::glowEffect);
    t.field("missionSelctionPage", &GarageUIController::missionSelctionPage);
    t.field("missionInfoPage", &GarageUIController::missionInfoPage);
    t.field("carNumber", &GarageUIController::carNumber);
    t.field("carSet", &GarageUIController::carSet);
    t.field("missionSelectionClicked", &GarageUIController::missionSelectionClicked);
    t.field("missionInfoClicked", &GarageUIController::missionInfoClicked);
    t.field("lockGetaway", &GarageUIController::lockGetaway);
    t.field("lockDestruction", &GarageUIController::lockDestruction);
    t.field("carNamesStrings", &GarageUIController::carNamesStrings);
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

    // The car table is scene data: say once what is missing instead of showing nonsense.
    const auto check = [this](size_t size, const char* field) {
        if (size < size_t(carCount))
            lw::Log::error(logTag, "garage \"" + object().path() + "\": " + field + " has " + std::to_string(size) +
                                       " entries; the garage has " + std::to_string(carCount) + " cars");
    };
    check(cars.size(), "cars");
    check(carCostMoney.size(), "carCostMoney");
    check(carCostGold.size(), "carCostGold");
    check(buyCoins.size(), "buyCoins");
    check(buyGold.size(), "buyGold");
    check(carNamesStrings.size(), "carNamesStrings");
    check(carImagesDown.size(), "carImagesDown");

    if (lw::Object* panel = buyDetailMain.get()) panelRest_[0] = panel->transform().position().x;
    if (lw::Object* panel = goldDetailMain.get()) panelRest_[1] = panel->transform().position().x;
    // A stored car number can have been changed outside the game.
    S::selectedCartoShow = std::clamp(S::currentlyUsingCar, 1, carCount);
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
    S::unlockedCars = FiveEntryText::Decode(S::unlockedCarString);
    setImageEnabled(buyDetailMain.get(), true);
    setImageEnabled(goldDetailMain.get(), false);
    if (S::unlockedCars[0] == 1) {
        setActive(playButton, true);
        SetCarDetails(S::selectedCartoShow);
        SetDownCars();
    } else {
        setActive(playButton, false);
        SetCarDetails(1);
    }
    refreshCurrency();
    setText(stunRunStars, starsOf(S::stuntLevelStars));
    setText(destructionStars, starsOf(S::destroyLevelStars));
    setText(getAwayStars, starsOf(S::getAwayStars));
    setText(totalStars, std::to_string(S::stuntLevelStars + S::destroyLevelStars + S::getAwayStars));
    carNumber = S::selectedCartoShow;
    S::unlockedStarsTheme1 = FiveEntryText::Decode(S::unlockedStarsTheme1String);
    S::unlockedStarsTheme2 = FiveEntryText::Decode(S::unlockedStarsTheme2String);
    S::unlockedStarsTheme3 = FiveEntryText::Decode(S::unlockedStarsTheme3String);
}

void GarageUIController::SetCarDetails(int number) {
    if (number != 1 && tutorialShowing()) return;
    if (number < 1 || number > carCount) {
        lw::Log::error(logTag, "garage: there is no car " + std::to_string(number));
        return;
    }
    // The flash always ends clear: a fade still running from the last change
    // (a purchase right after a step) would otherwise be where it returns to.
    lw::ScreenFade::ensure().opacity = 0.0f;
    lw::Tween::cameraFadeFrom(0.5f, {.duration = 0.5f, .ease = lw::Ease::linear});
    object().sendMessage("MoveTheCamera");
    setText(carNameString, entry(carNamesStrings, number - 1, noText));
    refreshCurrency();
    setText(carPowerVal, "(" + std::to_string(195 + 10 * number) + ")");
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
    laneway_garage::setPicture(buyDetailMain.get(), entry(buyCoins, number - 1, noText));
    setImageEnabled(goldDetailMain.get(), true);
    laneway_garage::setPicture(goldDetailMain.get(), entry(buyGold, number - 1, noText));
    setActive(playButton, false);
    // Cars 2 to 5 get their panels' slide from the strip step.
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
    if (carNumber > 4) return;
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
    const int car = S::selectedCartoShow;
    if (car < 1 || car > carCount || owned(car)) return;
    S::unlockedCars.resize(size_t(carCount), 0);
    const int price = entry(carCostMoney, car - 1, 0);
    if (S::totalGameScore < price) {
        refusePurchase(0, "NOT ENOUGH COINS");
        return;
    }
    // The price paid and the car owned are stored together or not at all.
    lw::PrefGroup purchase;
    S::totalGameScore -= price;
    lw::Prefs::setInt("TotalMoney", S::totalGameScore);
    S::unlockedCars[size_t(car - 1)] = 1;
    SetString();
    SetCarDetails(car);
}

void GarageUIController::BuyCarWithGold() {
    lw::Log::info(logTag, "Buycarwithgold....");
    // The pointer moves on to the play control even when the gold is short.
    if (tutorialShowing()) setTutorialStep(3);
    const int car = S::selectedCartoShow;
    if (car < 1 || car > carCount || owned(car)) return;
    S::unlockedCars.resize(size_t(carCount), 0);
    const int price = entry(carCostGold, car - 1, 0);
    if (S::totalGameGold < price) {
        refusePurchase(1, "NOT ENOUGH GOLD");
        return;
    }
    // The price paid and the car owned are stored together or not at all.
    lw::PrefGroup purchase;
    S::totalGameGold -= price;
    lw::Prefs::setInt("TotalGold", S::totalGameGold);
    S::unlockedCars[size_t(car - 1)] = 1;
    SetString();
    SetCarDetails(car);
}

void GarageUIController::SetString() {
    lw::Prefs::setString("UnlockedCars", FiveEntryText::Encode(S::unlockedCars));
    if (S::garageTutoshown == "false") {
        S::garageTutoshown = "true";
        lw::Prefs::setString("GarageTutorialShown", "true");
    }
}

void GarageUIController::OnCarSelectionPlay() {
    if (S::reloadClicked) {
        // A retry after a mission: straight back into it with the car shown now.
        S::selectedLevelNumber = S::tempSelectedLevel;
        S::selectedThemeNumber = S::tempSelectedTheme;
        S::reloadClicked = false;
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
    lw::Prefs::setInt("CurrentlyUsingCar", S::selectedCartoShow);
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
