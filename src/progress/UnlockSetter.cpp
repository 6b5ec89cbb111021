/*
 * Fills the StaticVariables progress fields from the preference store on each activation, seeding
 * the store first when it lacks "UnlockedCars". The fields are never written back here, so an
 * activation replaces progress held only in memory with what the store has.
 */
#include "progress/UnlockSetter.h"

#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

LW_REGISTER_COMPONENT(UnlockSetter);

namespace {
// Five zeros, each closed by an underscore, the last one included; the same text seeds the car
// record and all three star records.
constexpr const char* emptyFiveEntries = "0_0_0_0_0_";
}

void UnlockSetter::onEnable() {
    // Only "UnlockedCars" tells a new store from a used one: a store that has
    // it keeps whatever else it holds (or lacks).
    if (!lw::Prefs::hasKey("UnlockedCars")) WriteFirstRunValues();
    // Runs after the seeding so that a first run gets its values by the same path as a later one:
    // the 5 written under "TotalGold" comes back as totalGameGold.
    ReadRecord();
}

void UnlockSetter::WriteFirstRunValues() {
    using lw::Prefs;
    // All or nothing: "UnlockedCars" alone marks a used store, so a first run
    // cut short after it would leave the other keys missing for good.
    lw::PrefGroup firstRun;
    Prefs::setString("UnlockedCars", emptyFiveEntries);
    Prefs::setString("UnlockedTheme1Stars", emptyFiveEntries);
    Prefs::setString("UnlockedTheme2Stars", emptyFiveEntries);
    Prefs::setString("UnlockedTheme3Stars", emptyFiveEntries);
    Prefs::setInt("Theme1UnlockedLevels", 0);
    Prefs::setInt("Theme2UnlockedLevels", 0);
    Prefs::setInt("Theme3UnlockedLevels", 0);
    Prefs::setInt("TotalGold", 5);
    Prefs::setInt("TotalMoney", 0);
    Prefs::setInt("StuntLevelStars", 0);
    Prefs::setInt("DestroyLevelStars", 0);
    Prefs::setInt("GetAwayLevelStars", 0);
    Prefs::setString("TutorialShown", "false");
    Prefs::setString("GarageTutorialShown", "false");
    // Cars count from 1, and the check on currentlyUsingCar refuses 0 when there is a roster.
    Prefs::setInt("CurrentlyUsingCar", 1);
    Prefs::setInt("SubmitScore", 0);
    Prefs::setString("RatePopShown", "false");
}

void UnlockSetter::ReadRecord() {
    using lw::Prefs;
    using S = StaticVariables;
    // The unlock texts are copied as stored; the decoded arrays, such as unlockedCars, are not
    // touched here.
    S::unlockedCarString = Prefs::getString("UnlockedCars");
    S::theme1CompletedLevels = Prefs::getInt("Theme1UnlockedLevels");
    S::theme2CompletedLevels = Prefs::getInt("Theme2UnlockedLevels");
    S::theme3CompletedLevels = Prefs::getInt("Theme3UnlockedLevels");
    S::totalGameGold = Prefs::getInt("TotalGold");
    // Key and field names differ: "TotalMoney" feeds totalGameScore, as the "UnlockedLevels" keys
    // feed the completedLevels fields.
    S::totalGameScore = Prefs::getInt("TotalMoney");
    S::stuntLevelStars = Prefs::getInt("StuntLevelStars");
    S::destroyLevelStars = Prefs::getInt("DestroyLevelStars");
    S::getAwayStars = Prefs::getInt("GetAwayLevelStars");
    S::tutoShown = Prefs::getString("TutorialShown");
    S::garageTutoshown = Prefs::getString("GarageTutorialShown");
    S::unlockedStarsTheme1String = Prefs::getString("UnlockedTheme1Stars");
    S::unlockedStarsTheme2String = Prefs::getString("UnlockedTheme2Stars");
    S::unlockedStarsTheme3String = Prefs::getString("UnlockedTheme3Stars");
    S::currentlyUsingCar = Prefs::getInt("CurrentlyUsingCar");
    S::totalSubmitScore = Prefs::getInt("SubmitScore");
    S::ratePopUpShownAlready = Prefs::getString("RatePopShown");
}
