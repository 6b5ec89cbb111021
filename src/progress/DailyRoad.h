#pragma once
// The daily road: one endless road per UTC day, the same for every player.
// Its theme and its seed are pure functions of the day number (days since
// 1970-01-01 UTC), so two phones that never talk to each other lay the same
// road today. The mapping is part of what players share: changing it hands
// everyone a different road for a day already driven (tests pin it).
#include <cstdint>
#include <functional>
#include <string>

class DailyRoad {
public:
    // The theme of a day's road, 1 to 3 (the themes take turns).
    static int themeOf(int day);
    // The generator seed of a day's road.
    static std::uint64_t seedOf(int day);

    // The day of a moment, in seconds since 1970-01-01 UTC (floor: a moment
    // before 1970 belongs to the day it falls in).
    static int dayOf(std::int64_t unixSeconds);
    // Today by the clock below.
    static int today();
    // "26 DEC" for the calendar strip; "2026-12-26" for the results page.
    static std::string shortDate(int day);
    static std::string isoDate(int day);

    // The clock the day is read from: seconds since 1970-01-01 UTC. The
    // system's by default; tests and the headless runner fix it, so a run
    // never depends on when it was started.
    using Clock = std::function<std::int64_t()>;
    static void setClock(Clock clock); // an empty clock restores the system's
    // The day the headless runner plays when nothing else sets one (a fixed
    // day keeps recorded runs reproducible).
    static constexpr int headlessDay = 20813; // 2026-12-26

private:
    struct Civil {
        int year, month, dayOfMonth;
    };
    static Civil civilOf(int day);
};
