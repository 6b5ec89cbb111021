#include "progress/StaticVariables.h"

#include "platform/core/StaticFields.h"

// Declared by name so the headless runner can set any selection before a run
// and its dump shows the whole record afterwards.
LW_STATIC_FIELD(StaticVariables, selectedThemeNumber);
LW_STATIC_FIELD(StaticVariables, selectedLevelNumber);
LW_STATIC_FIELD(StaticVariables, selectedCartoShow);
LW_STATIC_FIELD(StaticVariables, reloadClicked);
LW_STATIC_FIELD(StaticVariables, tempSelectedLevel);
LW_STATIC_FIELD(StaticVariables, tempSelectedTheme);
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
