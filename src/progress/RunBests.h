#pragma once
// The best scores of the roads beyond the missions: one per theme for the
// endless roads (integers "EndlessBest1".."EndlessBest3") and one per day for
// the daily road (the text "DailyBests", "DAY:SCORE;DAY:SCORE", newest day
// first). The daily record keeps only the last keptDays days, so it stays a
// few hundred bytes however long the game is played.
//
// Reads are forgiving: a negative or unreadable stored value counts as no
// score, and a malformed daily entry is skipped, never the whole record.
// Writers open the player action's lw::PrefGroup around these calls.
#include <string>
#include <string_view>
#include <vector>

class RunBests {
public:
    static constexpr int keptDays = 30;

    struct Day {
        int day = 0;
        int score = 0; // the day's best
    };

    // ---- the stored record ----
    static int endlessBest(int theme); // 0 when none or outside themes 1 to 3
    static int dailyBest(int day);     // 0 when the day was not driven
    // Stores score as the theme's best when it beats it; true if it did.
    static bool recordEndless(int theme, int score);
    // Stores score as the day's best when it beats it, dropping days older
    // than keptDays before `day`; true if it beat it.
    static bool recordDaily(int day, int score);

    // The 7 days of the calendar strip ending today, oldest first: each day's
    // best, 0 for a day not driven.
    static std::vector<Day> lastDays(int today, int count = 7);

    // ---- the daily text, pure ----
    // The entries that read as DAY:SCORE with DAY >= 0 and SCORE > 0, newest
    // first, one per day (the best where a day repeats), at most keptDays.
    static std::vector<Day> parseDaily(std::string_view text);
    static std::string encodeDaily(const std::vector<Day>& days);
    // The record with `score` for `day` (kept where higher), newest first,
    // without days more than keptDays before the newest.
    static std::vector<Day> withDay(std::vector<Day> days, int day, int score);
};
