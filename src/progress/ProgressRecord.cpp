/*
 * Moves progress between the key-value store and the StaticVariables fields through one static
 * table. A caller passes the field itself; its address finds the row, and the row supplies key and
 * kind. writeFirstRunValues fills the store alone, so the fields take those values at the next
 * load. Changing a field stores nothing until save is called.
 */
#include "progress/ProgressRecord.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

namespace {

using S = StaticVariables;
using Kind = ProgressRecord::Kind;
constexpr std::string_view emptyFiveEntries = "0_0_0_0_0_";

// The two row builders leave the other kind's pointer null, so kind tells which mirror may be
// dereferenced.
ProgressRecord::Row text(std::string_view key, std::string_view firstRun, std::string& field) {
    return {key, Kind::text, 0, firstRun, nullptr, &field};
}
ProgressRecord::Row integer(std::string_view key, int firstRun, int& field) {
    return {key, Kind::integer, firstRun, {}, &field, nullptr};
}

// The first row is the one that tells a new store from a used one.
const ProgressRecord::Row table[] = {
    text("UnlockedCars", emptyFiveEntries, S::unlockedCarString),
    text("UnlockedTheme1Stars", emptyFiveEntries, S::unlockedStarsTheme1String),
    text("UnlockedTheme2Stars", emptyFiveEntries, S::unlockedStarsTheme2String),
    text("UnlockedTheme3Stars", emptyFiveEntries, S::unlockedStarsTheme3String),
    integer("Theme1UnlockedLevels", 0, S::theme1CompletedLevels),
    integer("Theme2UnlockedLevels", 0, S::theme2CompletedLevels),
    integer("Theme3UnlockedLevels", 0, S::theme3CompletedLevels),
    integer("TotalGold", 5, S::totalGameGold),
    integer("TotalMoney", 0, S::totalGameScore),
    integer("StuntLevelStars", 0, S::stuntLevelStars),
    integer("DestroyLevelStars", 0, S::destroyLevelStars),
    integer("GetAwayLevelStars", 0, S::getAwayStars),
    text("TutorialShown", "false", S::tutoShown),
    text("GarageTutorialShown", "false", S::garageTutoshown),
    integer("CurrentlyUsingCar", 1, S::currentlyUsingCar),
    integer("SubmitScore", 0, S::totalSubmitScore),
    text("RatePopShown", "false", S::ratePopUpShownAlready),
};

const ProgressRecord::Row* rowOrLog(const void* field) {
    const ProgressRecord::Row* row = ProgressRecord::rowOf(field);
    if (!row) lw::Log::error("progress", "a field outside the progress table was to be stored; nothing written");
    return row;
}

} // namespace

std::span<const ProgressRecord::Row> ProgressRecord::rows() { return table; }

const ProgressRecord::Row* ProgressRecord::rowOf(const void* field) {
    // Addresses are compared, not values: two counters that both hold 0 still find their own rows,
    // and a local copy of a field finds none. The argument must not be null, since every row has
    // one null pointer that would match.
    for (const Row& row : table)
        if (row.intField == field || row.textField == field) return &row;
    return nullptr;
}

// Row order matters here: with a key in front that existing stores lack, a used store would count
// as new, and writing the first-run values would then replace its progress.
bool ProgressRecord::isNewStore() { return !lw::Prefs::hasKey(table[0].key); }

void ProgressRecord::writeFirstRunValues() {
    lw::PrefGroup group;
    for (const Row& row : table) {
        if (row.kind == Kind::integer)
            lw::Prefs::setInt(row.key, row.firstRunInt);
        else
            lw::Prefs::setString(row.key, row.firstRunText);
    }
}

void ProgressRecord::load(const Roster& roster) {
    for (const Row& row : table) {
        if (row.kind == Kind::integer)
            *row.intField = lw::Prefs::getInt(row.key);
        else
            *row.textField = lw::Prefs::getString(row.key);
    }
    // An empty roster (a world built in code, or one whose roster did not
    // read, which is logged there) has nothing to hold the number to.
    const int car = S::currentlyUsingCar;
    // With five cars, a stored 7 has no entry, so the field becomes 1 while the store still says
    // 7.
    if (!roster.cars.empty() && !roster.car(car)) {
        // Dereferenced without a check because the table has a row for this field; that row cannot
        // be removed alone.
        const Row& row = *rowOf(&S::currentlyUsingCar);
        lw::Log::warning("progress", "stored \"" + std::string(row.key) + "\" " + std::to_string(car) +
                                         " is not a car of the roster (1 to " + std::to_string(roster.carCount()) +
                                         "); car " + std::to_string(row.firstRunInt) + " is taken instead");
        S::currentlyUsingCar = row.firstRunInt;
    }
}

void ProgressRecord::reload(int& field) {
    if (const Row* row = rowOrLog(&field); row && row->kind == Kind::integer) field = lw::Prefs::getInt(row->key);
}

// Taken by reference because the address selects the row. A number of the right value in another
// variable is logged and not written.
void ProgressRecord::save(const int& field) {
    if (const Row* row = rowOrLog(&field); row && row->kind == Kind::integer)
        lw::Prefs::setInt(row->key, field);
}

void ProgressRecord::save(const std::string& field) {
    if (const Row* row = rowOrLog(&field); row && row->kind == Kind::text)
        lw::Prefs::setString(row->key, field);
}

// The field serves only to pick the key. Saving the same field before the next load would put its
// old text back over value.
void ProgressRecord::store(const std::string& field, std::string_view value) {
    if (const Row* row = rowOrLog(&field); row && row->kind == Kind::text)
        lw::Prefs::setString(row->key, value);
}

void ProgressRecord::store(const int& field, int value) {
    if (const Row* row = rowOrLog(&field); row && row->kind == Kind::integer) lw::Prefs::setInt(row->key, value);
}
