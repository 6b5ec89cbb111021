/*
 * Computes the theme, seed and calendar date of a daily road from a plain day number. The day
 * itself comes from today, which asks the clock installed by setClock, or the system clock when
 * that slot is empty, and floors the seconds to days. Apart from that one slot nothing here keeps
 * state, so the same day number gives the same results.
 */
#include "progress/DailyRoad.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace {

DailyRoad::Clock& clockSlot() {
    static DailyRoad::Clock clock;
    return clock;
}

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// What "%0*d" writes, without printf: the page links none for one date.
std::string padded(int value, size_t width) {
    // The width includes the sign, so -5 at width 4 gives "-005". The value is widened before it
    // is negated, as the lowest int has no positive counterpart.
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -std::int64_t(value) : std::int64_t(value));
    const size_t room = negative ? (width > 0 ? width - 1 : 0) : width;
    if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace

int DailyRoad::themeOf(int day) {
    const int r = day % 3;
    // The remainder takes the sign of the day, so negative ones are shifted up: day -1 gives -1,
    // then 2, and so theme 3.
    return 1 + (r < 0 ? r + 3 : r);
}

std::uint64_t DailyRoad::seedOf(int day) {
    // splitmix64 of the day: neighbouring days get unrelated roads.
    std::uint64_t z = std::uint64_t(std::int64_t(day)) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int DailyRoad::dayOf(std::int64_t unixSeconds) {
    constexpr std::int64_t perDay = 86400;
    std::int64_t d = unixSeconds / perDay;
    // Division rounds toward zero, so one second before 1970 would give day 0; the step down makes
    // it -1.
    if (unixSeconds % perDay < 0) --d;
    return int(d);
}

int DailyRoad::today() {
    const Clock& clock = clockSlot();
    return dayOf(clock ? clock() : systemSeconds());
}

void DailyRoad::setClock(Clock clock) { clockSlot() = std::move(clock); }

DailyRoad::Civil DailyRoad::civilOf(int day) {
    // Days to the proleptic Gregorian date (eras of 400 years from 0000-03-01).
    const std::int64_t z = std::int64_t(day) + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March, which puts the leap day at the end of the year. Day 19723
    // gives yoe 23, doy 306 and mp 10: the 1st of January, whose year is then raised by one to
    // 2024.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const int y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}

std::string DailyRoad::shortDate(int day) {
    static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const Civil c = civilOf(day);
    return std::to_string(c.dayOfMonth) + " " + months[c.month - 1];
}

std::string DailyRoad::isoDate(int day) {
    const Civil c = civilOf(day);
    return padded(c.year, 4) + "-" + padded(c.month, 2) + "-" + padded(c.dayOfMonth, 2);
}
