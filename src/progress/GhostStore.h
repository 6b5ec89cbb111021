#pragma once
// Where the ghosts of best runs are kept, and the switch that hides them.
//
//   "Ghost_<theme>_<mission>"  text "<score>.<track>"        the mission's best won run
//   "GhostDaily"               text "<day>.<score>.<track>"  the best run of that day's road
//   "GhostShown"               integer 1 shown / 0 hidden     absent: shown
//
// <track> is GhostTrack's text (base64url, so it never holds a '.'); numbers
// are plain decimal. A stored ghost that does not read back is ignored with a
// log line: a damaged store costs the ghost, never the run.
#include "progress/GhostTrack.h"
#include "progress/ProgressRecord.h"

#include <optional>
#include <string>
#include <string_view>

class GhostStore {
public:
    struct Entry {
        int day = -1; // days since 1970-01-01 (UTC) of a daily run; -1 for a mission's
        int score = 0;
        GhostTrack track;
    };

    static constexpr std::string_view dailyKey = ProgressRecord::ghostDailyKey;
    static constexpr std::string_view shownKey = ProgressRecord::ghostShownKey;
    static constexpr int maxScore = 1'000'000'000;
    static constexpr int maxDay = 1'000'000; // far past any date the game will see

    // "Ghost_1_3" for mission 3 of theme 1.
    static std::string missionKey(int theme, int mission);

    // The ghost under `key`; nothing when none is stored or it does not read.
    static std::optional<Entry> load(std::string_view key);
    // Stores it (a daily key keeps the day too).
    static void save(std::string_view key, const Entry& entry);

    // The texts themselves. withDay: the daily form. Strict: digits only, no
    // leading zeros, in range, one '.' between parts.
    static std::string format(const Entry& entry, bool withDay);
    static std::optional<Entry> parse(std::string_view text, bool withDay, std::string* why = nullptr);
    // A number of the text forms (also the link's): 0..limit, canonical decimal.
    static std::optional<int> parseNumber(std::string_view digits, int limit);

    // The settings switch.
    static bool shown();
    static void setShown(bool shown);
};
