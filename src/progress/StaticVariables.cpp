#include "progress/StaticVariables.h"

#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "progress/Roster.h"

// Declared by name so the headless runner can set any selection before a run
// and its dump shows the whole record afterwards.
LW_STATIC_FIELD(StaticVariables, selectedThemeNumber);
LW_STATIC_FIELD(StaticVariables, selectedLevelNumber);
LW_STATIC_FIELD(StaticVariables, selectedCartoShow);
LW_STATIC_FIELD(StaticVariables, reloadClicked);
LW_STATIC_FIELD(StaticVariables, tempSelectedLevel);
LW_STATIC_FIELD(StaticVariables, tempSelectedTheme);
LW_STATIC_FIELD_SPARSE(StaticVariables, selectedRoad);
LW_STATIC_FIELD_SPARSE(StaticVariables, dailyDay);
LW_STATIC_FIELD(StaticVariables, theme1CompletedLevels);
LW_STATIC_FIELD(StaticVariables, theme2CompletedLevels);
LW_STATIC_FIELD(StaticVariables, theme3CompletedLevels);
LW_STATIC_FIELD(StaticVariables, totalGameScore);
LW_STATIC_FIELD(StaticVariables, totalGameGold);
LW_STATIC_FIELD(StaticVariables, stuntLevelStars);
LW_STATIC_FIELD(StaticVariables, getAwayStars);
LW_STATIC_FIELD(StaticVariables, destroyLevelStars);
LW_STATIC_FIELD(StaticVariables, totalSubmitScore);
LW_STATIC_FIELD(StaticVariables, unlockedCarString);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme1String);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme2String);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme3String);
LW_STATIC_FIELD(StaticVariables, tutoShown);
LW_STATIC_FIELD(StaticVariables, garageTutoshown);
LW_STATIC_FIELD(StaticVariables, currentlyUsingCar);
LW_STATIC_FIELD(StaticVariables, ratePopUpShownAlready);
LW_STATIC_FIELD(StaticVariables, unlockedCars);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme1);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme2);
LW_STATIC_FIELD(StaticVariables, unlockedStarsTheme3);
LW_STATIC_FIELD(StaticVariables, forMobile);
LW_STATIC_FIELD(StaticVariables, soundOff);

void StaticVariables::Reset() {
    selectedThemeNumber = selectedLevelNumber = selectedCartoShow = 0;
    reloadClicked = false;
    tempSelectedLevel = tempSelectedTheme = 0;
    selectedRoad = RoadKind::mission;
    dailyDay = 0;
    theme1CompletedLevels = theme2CompletedLevels = theme3CompletedLevels = 0;
    totalGameScore = totalGameGold = 0;
    stuntLevelStars = getAwayStars = destroyLevelStars = 0;
    totalSubmitScore = 0;
    unlockedCarString.clear();
    unlockedStarsTheme1String.clear();
    unlockedStarsTheme2String.clear();
    unlockedStarsTheme3String.clear();
    tutoShown.clear();
    garageTutoshown.clear();
    currentlyUsingCar = 0;
    ratePopUpShownAlready.clear();
    unlockedCars.clear();
    unlockedStarsTheme1.clear();
    unlockedStarsTheme2.clear();
    unlockedStarsTheme3.clear();
    forMobile = false;
    soundOff = false;
}

// The selections a run can be given from outside (the headless runner's
// --set) are refused outside the roster: a car or mission that does not exist
// would be shown, priced or played as another.
namespace {

// The roster of the running world's bundle; none without a world or a bundle
// (nothing to hold a selection to then).
const Roster* roster() {
    const lw::World* world = lw::World::currentOrNull();
    const Roster* r = world && world->content() ? &Roster::of(world->content()) : nullptr;
    return r && !r->empty() ? r : nullptr;
}

std::string outside(int value, int count, const char* what) {
    if (value >= 1 && value <= count) return {};
    return count > 0 ? std::string(what) + " 1 to " + std::to_string(count) : std::string("the roster has no ") + what;
}

std::string checkTheme() {
    const Roster* r = roster();
    return r ? outside(StaticVariables::selectedThemeNumber, int(r->themes.size()), "themes") : std::string();
}

std::string checkLevel() {
    const Roster* r = roster();
    if (!r) return {};
    const int theme = StaticVariables::selectedThemeNumber;
    // Before a theme is chosen the mission is held to the longest theme.
    const int count = r->theme(theme) ? r->missionCount(theme) : r->mostMissions();
    return outside(StaticVariables::selectedLevelNumber, count, "missions");
}

// A day before 1970 or past the year 9999 is no road anyone drives.
std::string checkDay() {
    const int day = StaticVariables::dailyDay;
    return day >= 0 && day <= 2932896 ? std::string() : std::string("days 0 (1970-01-01) to 2932896 (9999-12-31)");
}

std::string checkCar(int value) {
    const Roster* r = roster();
    return r ? outside(value, r->carCount(), "cars") : std::string();
}

[[maybe_unused]] const bool checksDeclared =
    lw::StaticFields::addCheck("StaticVariables", "selectedThemeNumber", checkTheme) &&
    lw::StaticFields::addCheck("StaticVariables", "selectedLevelNumber", checkLevel) &&
    lw::StaticFields::addCheck("StaticVariables", "dailyDay", checkDay) &&
    lw::StaticFields::addCheck("StaticVariables", "selectedCartoShow",
                               [] { return checkCar(StaticVariables::selectedCartoShow); }) &&
    lw::StaticFields::addCheck("StaticVariables", "currentlyUsingCar",
                               [] { return checkCar(StaticVariables::currentlyUsingCar); });

} // namespace
