#pragma once
// The one table of the stored progress: each row binds a store key to its
// kind, its first-run value and the StaticVariables field that mirrors it.
// Loading, the first-run values and every later write go through it, so a
// key's name is written once (here) and a writer names the field it changed:
//
//     S::totalGameScore = saturatingAdd(S::totalGameScore, paid);
//     ProgressRecord::save(S::totalGameScore);   // "TotalMoney"
//
// The writes of one player action go together into one function that opens
// one lw::PrefGroup, so the store commits them together.
#include <climits>
#include <span>
#include <string>
#include <string_view>

class Roster;

// a + b, held at the 32-bit limits instead of wrapping: stored counters are
// 32-bit and a wrapped sum would store negative money.
constexpr int saturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

class ProgressRecord {
public:
    enum class Kind { integer, text };

    struct Row {
        std::string_view key;
        Kind kind;
        int firstRunInt;               // integer rows
        std::string_view firstRunText; // text rows
        int* intField;                 // the mirror in StaticVariables
        std::string* textField;
    };

    // The mirrored keys in the order the first run writes them.
    static std::span<const Row> rows();
    // The row whose mirror is this field; null for a field outside the table.
    static const Row* rowOf(const void* field);

    // Stored keys outside the record (each has one writer that names it here).
    static constexpr std::string_view isFirstTimeKey = "isFirstTime";
    static constexpr std::string_view soundKey = "Sound";
    static constexpr std::string_view oneTimeSoundCheckKey = "OneTimeSoundCheck";
    static constexpr std::string_view healthKey = "health";
    // The endless roads' best scores, one integer per theme (RunBests).
    static constexpr std::string_view endlessBestKeys[3] = {"EndlessBest1", "EndlessBest2", "EndlessBest3"};
    // The daily roads' best scores of the last days driven, one text
    // "DAY:SCORE;DAY:SCORE" newest first, bounded (RunBests).
    static constexpr std::string_view dailyBestsKey = "DailyBests";
    // The ghosts of best runs (GhostStore): "Ghost_<theme>_<mission>" per
    // mission, the daily road's of its best day, and the switch that hides them.
    static constexpr std::string_view ghostMissionKeyPrefix = "Ghost_";
    static constexpr std::string_view ghostDailyKey = "GhostDaily";
    static constexpr std::string_view ghostShownKey = "GhostShown";

    // A store that lacks the first row's key ("UnlockedCars") is new; no
    // other key is looked at.
    static bool isNewStore();
    // Every row's first-run value, in table order, as one group of writes.
    static void writeFirstRunValues();
    // Every row's stored value into its field. A stored car number outside
    // the roster's cars is refused (the record takes the first-run car and a
    // warning is logged): the garage would show, price and sell another car.
    // The store keeps what it holds until the next mission start writes it.
    static void load(const Roster& roster);

    // The field's stored value into the field (the results page adds to the
    // stored score, not to the record's copy, which may be older).
    static void reload(int& field);

    // The field's value under its key. The field must be a mirror of the
    // table (a mistake here is a programming error: logged, nothing written).
    static void save(const int& field);
    static void save(const std::string& field);
    // A text under the key of this field without changing the field (the car
    // purchase stores the new car-unlock text; the record's copy follows at
    // the next load).
    static void store(const std::string& field, std::string_view value);
    // A number under the key of this field without changing the field (the
    // mission start stores the car shown as "the car last taken").
    static void store(const int& field, int value);
};
