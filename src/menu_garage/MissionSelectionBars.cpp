#include "menu_garage/MissionSelectionBars.h"

#include "menu_garage/GarageUIController.h"
#include "menu_garage/PageElements.h"
#include "progress/StaticVariables.h"

#include <algorithm>

LW_REGISTER_COMPONENT(MissionSelectionBars);
LW_STATIC_FIELD(MissionSelectionBars, width1);
LW_STATIC_FIELD(MissionSelectionBars, width2);
LW_STATIC_FIELD(MissionSelectionBars, width3);

namespace {
constexpr int getAwayStarsNeeded = 10;
constexpr int destructionStarsNeeded = 21;
} // namespace

int MissionSelectionBars::StarTotal() {
    using S = StaticVariables;
    return S::stuntLevelStars + S::destroyLevelStars + S::getAwayStars;
}

void MissionSelectionBars::ChooseTheme(int theme) {
    GarageUIController* garage = GarageUIController::_garageUi;
    if (!garage) return;
    const int total = StarTotal();
    if (theme == 2 && total < getAwayStarsNeeded) {
        garage->SetThemeLock(true);
        return;
    }
    if (theme == 3 && total < destructionStarsNeeded) {
        garage->SetThemeLock(false);
        return;
    }
    StaticVariables::selectedThemeNumber = theme;
    garage->ThemeSelection();
}

void MissionSelectionBars::StuntRun() { ChooseTheme(1); }
void MissionSelectionBars::Getway() { ChooseTheme(2); }
void MissionSelectionBars::Destrucion() { ChooseTheme(3); }

void MissionSelectionBars::onFirstFrame() {
    SetWidths();
    showLocks();
}

void MissionSelectionBars::onEnable() {
    SetWidths();
    showLocks();
}

float MissionSelectionBars::Share(int stars) {
    return float(std::clamp(stars, 0, starsPerTheme)) / float(starsPerTheme);
}

// Each bar is the theme's stars out of the 15 it holds, the count printed
// on its card: empty at 0 / 15, full only at 15 / 15.
void MissionSelectionBars::SetWidths() {
    using S = StaticVariables;
    S::theme1CompletedLevels = std::min(S::theme1CompletedLevels, 4);
    S::theme2CompletedLevels = std::min(S::theme2CompletedLevels, 4);
    S::theme3CompletedLevels = std::min(S::theme3CompletedLevels, 4);
    width1 = MaxHealth1 * Share(S::stuntLevelStars);
    width2 = MaxHealth2 * Share(S::getAwayStars);
    width3 = MaxHealth3 * Share(S::destroyLevelStars);
    if (lw::UIImage* b = bar1.get()) b->setFillAmount(width1 / MaxHealth1);
    if (lw::UIImage* b = bar2.get()) b->setFillAmount(width2 / MaxHealth2);
    if (lw::UIImage* b = bar3.get()) b->setFillAmount(width3 / MaxHealth3);
}

void MissionSelectionBars::showLocks() {
    const int total = StarTotal();
    laneway_garage::setActive(getAwayLockSign, total < getAwayStarsNeeded);
    laneway_garage::setActive(destructionLockSign, total < destructionStarsNeeded);
}
