#pragma once
// The game's progress record: everything that outlives a scene. Plain
// process-wide fields that every scene reads and writes directly; part of it
// mirrors the preference store (UnlockSetter loads it), the rest is per run.
//
// At process start every integer is 0, every flag false and every text and
// array empty. Texts and arrays that were never loaded or decoded are empty:
// nothing in the game treats an absent text differently from an empty one.
#include "platform/core/FieldInfo.h"

#include <string>
#include <vector>

// Which road the next drive plays: one of the theme missions, the theme's
// endless road, or the daily road of dailyDay.
LW_ENUM(RoadKind, mission, endless, daily);

class StaticVariables {
public:
    // ---- selections for the next drive (not stored) ----
    static inline int selectedThemeNumber = 0; // 1 StuntRun, 2 GetAway, 3 Destruction
    static inline int selectedLevelNumber = 0; // 1..the theme's missions (Roster)
    static inline int selectedCartoShow = 0;   // 1..the roster's cars
    static inline bool reloadClicked = false;  // a retry is pending
    static inline int tempSelectedLevel = 0;
    static inline int tempSelectedTheme = 0;
    // The road of the next drive; the missions play with `mission`. An
    // endless road takes its theme from selectedThemeNumber, the daily road
    // from its day (DailyRoad::themeOf).
    static inline RoadKind selectedRoad = RoadKind::mission;
    static inline int dailyDay = 0; // the daily road's day: days since 1970-01-01 UTC

    // ---- mirrored progress (keys in ProgressRecord, loaded by UnlockSetter) ----
    static inline int theme1CompletedLevels = 0;
    static inline int theme2CompletedLevels = 0;
    static inline int theme3CompletedLevels = 0;
    static inline int totalGameScore = 0; // money
    static inline int totalGameGold = 0;
    static inline int stuntLevelStars = 0;
    static inline int getAwayStars = 0;
    static inline int destroyLevelStars = 0;
    static inline int totalSubmitScore = 0;
    static inline std::string unlockedCarString;
    static inline std::string unlockedStarsTheme1String;
    static inline std::string unlockedStarsTheme2String;
    static inline std::string unlockedStarsTheme3String;
    static inline std::string tutoShown;       // "true" / "false"
    static inline std::string garageTutoshown; // "true" / "false"
    static inline int currentlyUsingCar = 0;
    static inline std::string ratePopUpShownAlready;

    // ---- decoded unlock arrays, one entry per car or mission, at least five
    //      (built by the garage; empty before) ----
    static inline std::vector<int> unlockedCars;
    static inline std::vector<int> unlockedStarsTheme1;
    static inline std::vector<int> unlockedStarsTheme2;
    static inline std::vector<int> unlockedStarsTheme3;

    // ---- per-run flags (not stored) ----
    static inline bool forMobile = false;
    static inline bool soundOff = false;

    // Back to the process-start state (tests start every case from it).
    static void Reset();
};
