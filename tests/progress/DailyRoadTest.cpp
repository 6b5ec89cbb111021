// The daily road's day, theme and seed, and the stored bests of the endless
// and daily roads.
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/DailyRoad.h"
#include "progress/RunBests.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Players on different builds share a day's road: these must never change.
TEST(DailyRoad, TheThemeAndSeedOfADayStayWhatTheyWere) {
    struct Case {
        int day, theme;
        std::uint64_t seed;
    };
    const Case cases[] = {
        {0, 1, 0xe220a8397b1dcdafull},     {1, 2, 0x910a2dec89025cc1ull},     {2, 3, 0x975835de1c9756ceull},
        {20813, 3, 0x8297c27ad86dcf0full}, {20814, 1, 0x4e8455eb1fefea51ull}, {20815, 2, 0x70b113bad989b18dull},
        {20819, 3, 0x3d4441733bca07aeull}, {2932896, 1, 0xa8042b9454b32861ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(DailyRoad::themeOf(c.day), c.theme);
        EXPECT_EQ(DailyRoad::seedOf(c.day), c.seed);
    }
}

TEST(DailyRoad, TheDayIsTheUtcDayOfTheClock) {
    struct Case {
        std::int64_t seconds;
        int day;
        const char* iso;
        const char* shortDate;
    };
    const Case cases[] = {
        {0, 0, "1970-01-01", "1 JAN"},
        {86399, 0, "1970-01-01", "1 JAN"},
        {-1, -1, "1969-12-31", "31 DEC"}, // before 1970 the day it falls in, not day 0
        {1798243199, 20812, "2026-12-25", "25 DEC"},
        {1798243200, 20813, "2026-12-26", "26 DEC"},
        {1798761600, 20819, "2027-01-01", "1 JAN"},
        {1709164800, 19782, "2024-02-29", "29 FEB"},
        {1709251200, 19783, "2024-03-01", "1 MAR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        DailyRoad::setClock([&c] { return c.seconds; });
        EXPECT_EQ(DailyRoad::today(), c.day);
        EXPECT_EQ(DailyRoad::isoDate(c.day), c.iso);
        EXPECT_EQ(DailyRoad::shortDate(c.day), c.shortDate);
    }
    DailyRoad::setClock({});
    EXPECT_GT(DailyRoad::today(), 20000) << "the system clock again";
    // Short years keep their four digits, and a year before 1 its sign ahead of them.
    EXPECT_EQ(DailyRoad::isoDate(-354650), "0999-01-01");
    EXPECT_EQ(DailyRoad::isoDate(-719529), "-001-12-31");
}

class Bests : public ::testing::Test {
protected:
    void SetUp() override { lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>()); }
    void TearDown() override { lw::Prefs::install(nullptr); }
};

TEST_F(Bests, TheDailyTextReadsWhatItCanAndSkipsTheRest) {
    struct Case {
        const char* text;
        const char* normalised;
    };
    const Case cases[] = {
        {"", ""},
        {"20813:5400;20812:3100", "20813:5400;20812:3100"},
        {"20812:3100;20813:5400", "20813:5400;20812:3100"}, // newest first
        {"20813:100;20813:900;20813:50", "20813:900"},      // a repeated day keeps its best
        {"20813:abc;x;:5;20812:;20811:-4;-3:10;20810:7;;", "20810:7"},
        {"20813:5400;20812:99999999999999", "20813:5400"}, // past the 32-bit range
        {"20813:5400 ;20812:1", "20812:1"},                 // no blanks inside an entry
        {"20850:1;20813:5;20821:2", "20850:1;20821:2"},     // only the last 30 days of the newest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunBests::encodeDaily(RunBests::parseDaily(c.text)), c.normalised);
    }
}

TEST_F(Bests, TheDailyRecordKeepsEachDaysBestAndStaysBounded) {
    EXPECT_TRUE(RunBests::recordDaily(20813, 500));
    EXPECT_FALSE(RunBests::recordDaily(20813, 500)) << "a tie is no new best";
    EXPECT_FALSE(RunBests::recordDaily(20813, 300));
    EXPECT_EQ(RunBests::dailyBest(20813), 500);
    EXPECT_TRUE(RunBests::recordDaily(20813, 800));
    EXPECT_EQ(RunBests::dailyBest(20813), 800);
    // A year of daily runs: the record holds the last keptDays of them.
    for (int day = 20814; day < 20814 + 365; ++day) RunBests::recordDaily(day, day - 20000);
    const auto kept = RunBests::parseDaily(lw::Prefs::getString("DailyBests"));
    ASSERT_EQ(kept.size(), size_t(RunBests::keptDays));
    EXPECT_EQ(kept.front().day, 20814 + 364);
    EXPECT_EQ(kept.back().day, 20814 + 365 - RunBests::keptDays);
    EXPECT_EQ(RunBests::dailyBest(20813), 0) << "dropped with age";
    EXPECT_LT(lw::Prefs::getString("DailyBests").size(), 400u);
    // A day older than the record keeps is no best that could be kept.
    const std::string before = lw::Prefs::getString("DailyBests");
    EXPECT_FALSE(RunBests::recordDaily(20000, 5));
    EXPECT_EQ(lw::Prefs::getString("DailyBests"), before);
}

TEST_F(Bests, EndlessBestsArePerThemeAndReadSafely) {
    EXPECT_TRUE(RunBests::recordEndless(2, 1200));
    EXPECT_FALSE(RunBests::recordEndless(2, 1100));
    EXPECT_EQ(RunBests::endlessBest(2), 1200);
    EXPECT_EQ(lw::Prefs::getInt("EndlessBest2"), 1200);
    EXPECT_EQ(RunBests::endlessBest(1), 0);
    EXPECT_FALSE(RunBests::recordEndless(0, 50));
    EXPECT_FALSE(RunBests::recordEndless(4, 50));
    EXPECT_FALSE(lw::Prefs::hasKey("EndlessBest4"));
    // A negative stored best (a changed store) counts as none: any score beats it.
    lw::Prefs::setInt("EndlessBest3", -7);
    EXPECT_EQ(RunBests::endlessBest(3), 0);
    EXPECT_TRUE(RunBests::recordEndless(3, 1));
    // A best stored as text reads as no best.
    lw::Prefs::setString("EndlessBest1", "lots");
    EXPECT_EQ(RunBests::endlessBest(1), 0);
}

TEST_F(Bests, TheLastSevenDaysCrossMonthAndYearWithGaps) {
    lw::Prefs::setString("DailyBests", "20819:70;20817:50;20813:10;20812:5;20790:1");
    const auto days = RunBests::lastDays(20819);
    ASSERT_EQ(days.size(), 7u);
    const int expected[7][2] = {{20813, 10}, {20814, 0}, {20815, 0}, {20816, 0}, {20817, 50}, {20818, 0}, {20819, 70}};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(days[i].day, expected[i][0]);
        EXPECT_EQ(days[i].score, expected[i][1]);
    }
}

} // namespace
