#include "menu_garage/MissionSelectionBars.h"

#include "menu_garage/GarageUIController.h"
#include "menu_garage/PageElements.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "progress/ProgressRecord.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

#include <algorithm>

LW_REGISTER_COMPONENT(MissionSelectionBars);

void MissionSelectionBars::declare(lw::TypeBuilder<MissionSelectionBars>& t) {
    LW_FIELD(t, bar1);
    LW_FIELD(t, bar2);
    LW_FIELD(t, bar3);
    LW_FIELD(t, MaxHealth1);
    LW_FIELD(t, MaxHealth2);
    LW_FIELD(t, MaxHealth3);
    LW_FIELD(t, getAwayLockSign);
    LW_FIELD(t, destructionLockSign);
    t.message("SetWidths", &MissionSelectionBars::SetWidths);
    t.message("StuntRun", &MissionSelectionBars::StuntRun);
    t.message("Getway", &MissionSelectionBars::Getway);
    t.message("Destrucion", &MissionSelectionBars::Destrucion);
}
LW_STATIC_FIELD(MissionSelectionBars, width1);
LW_STATIC_FIELD(MissionSelectionBars, width2);
LW_STATIC_FIELD(MissionSelectionBars, width3);

namespace {
const Roster& roster() { return Roster::of(lw::World::current().content()); }

// The star total the roster asks for a theme; a theme it lacks never opens.
int starsNeeded(int theme) {
    const RosterTheme* t = roster().theme(theme);
    return t ? t->starsToOpen : INT_MAX;
}
} // namespace

int MissionSelectionBars::StarTotal() {
    using S = StaticVariables;
    // Stored counts can be anything a changed store holds: the sum is held at
    // the 32-bit limits rather than wrapping round to a small or negative total.
    return saturatingAdd(saturatingAdd(S::stuntLevelStars, S::destroyLevelStars), S::getAwayStars);
}

void MissionSelectionBars::ChooseTheme(int theme) {
    GarageUIController* garage = GarageUIController::_garageUi;
    if (!garage) return;
    const int total = StarTotal();
    if (theme == 2 && total < starsNeeded(2)) {
        garage->SetThemeLock(true);
        return;
    }
    if (theme == 3 && total < starsNeeded(3)) {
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

float MissionSelectionBars::Share(int theme, int stars) {
    const RosterTheme* t = roster().theme(theme);
    const int most = t ? t->maxStars() : 0;
    return most > 0 ? float(std::clamp(stars, 0, most)) / float(most) : 0.0f;
}

// Each bar is the theme's stars out of the most it holds, the count printed
// on its card: empty at 0 / 15, full only at 15 / 15.
void MissionSelectionBars::SetWidths() {
    using S = StaticVariables;
    // The count is also the index of the last mission offered: at most the last one.
    const Roster& r = roster();
    S::theme1CompletedLevels = std::min(S::theme1CompletedLevels, std::max(r.missionCount(1) - 1, 0));
    S::theme2CompletedLevels = std::min(S::theme2CompletedLevels, std::max(r.missionCount(2) - 1, 0));
    S::theme3CompletedLevels = std::min(S::theme3CompletedLevels, std::max(r.missionCount(3) - 1, 0));
    width1 = MaxHealth1 * Share(1, S::stuntLevelStars);
    width2 = MaxHealth2 * Share(2, S::getAwayStars);
    width3 = MaxHealth3 * Share(3, S::destroyLevelStars);
    if (lw::UIImage* b = bar1.get()) b->setFillAmount(width1 / MaxHealth1);
    if (lw::UIImage* b = bar2.get()) b->setFillAmount(width2 / MaxHealth2);
    if (lw::UIImage* b = bar3.get()) b->setFillAmount(width3 / MaxHealth3);
}

void MissionSelectionBars::showLocks() {
    const int total = StarTotal();
    laneway_garage::setActive(getAwayLockSign, total < starsNeeded(2));
    laneway_garage::setActive(destructionLockSign, total < starsNeeded(3));
}
