#include "progress/RunBests.h"

#include "platform/core/SharedSort.h"
#include "platform/prefs/Prefs.h"
#include "progress/ProgressRecord.h"

#include <algorithm>
#include <charconv>

namespace {

bool readInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Newest first, one entry per day, only the last keptDays days.
void normalise(std::vector<RunBests::Day>& days) {
    // Entries that compare equal are equal in every field, so a plain sort
    // gives the same list as a stable one, in half the page's code.
    lw::sharedSort(days.begin(), days.end(), [](const RunBests::Day& a, const RunBests::Day& b) {
        return a.day != b.day ? a.day > b.day : a.score > b.score;
    });
    days.erase(std::unique(days.begin(), days.end(),
                           [](const RunBests::Day& a, const RunBests::Day& b) { return a.day == b.day; }),
               days.end());
    if (days.empty()) return;
    const int oldest = days.front().day - (RunBests::keptDays - 1);
    std::erase_if(days, [oldest](const RunBests::Day& d) { return d.day < oldest; });
}

} // namespace

int RunBests::endlessBest(int theme) {
    if (theme < 1 || theme > 3) return 0;
    return std::max(lw::Prefs::getInt(ProgressRecord::endlessBestKeys[theme - 1]), 0);
}

int RunBests::dailyBest(int day) {
    for (const Day& d : parseDaily(lw::Prefs::getString(ProgressRecord::dailyBestsKey)))
        if (d.day == day) return d.score;
    return 0;
}

bool RunBests::recordEndless(int theme, int score) {
    if (theme < 1 || theme > 3 || score <= endlessBest(theme)) return false;
    lw::Prefs::setInt(ProgressRecord::endlessBestKeys[theme - 1], score);
    return true;
}

bool RunBests::recordDaily(int day, int score) {
    if (day < 0 || score <= dailyBest(day)) return false;
    const auto days = withDay(parseDaily(lw::Prefs::getString(ProgressRecord::dailyBestsKey)), day, score);
    // A day older than the record keeps (the clock was set back a month) is
    // not kept, and so is no new best either.
    if (std::none_of(days.begin(), days.end(), [&](const Day& d) { return d.day == day && d.score == score; }))
        return false;
    lw::Prefs::setString(ProgressRecord::dailyBestsKey, encodeDaily(days));
    return true;
}

std::vector<RunBests::Day> RunBests::lastDays(int today, int count) {
    const auto stored = parseDaily(lw::Prefs::getString(ProgressRecord::dailyBestsKey));
    std::vector<Day> out;
    for (int i = count - 1; i >= 0; --i) {
        Day d{today - i, 0};
        for (const Day& s : stored)
            if (s.day == d.day) d.score = s.score;
        out.push_back(d);
    }
    return out;
}

std::vector<RunBests::Day> RunBests::parseDaily(std::string_view text) {
    std::vector<Day> days;
    // A stored record is a few hundred bytes; a longer one was not written
    // by the game and is read only as far as a full record goes.
    constexpr size_t longest = 64 * 1024;
    if (text.size() > longest) text = text.substr(0, longest);
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(';', at), text.size());
        const std::string_view entry = text.substr(at, end - at);
        at = end + 1;
        const size_t colon = entry.find(':');
        Day d;
        if (colon == std::string_view::npos || !readInt(entry.substr(0, colon), d.day) ||
            !readInt(entry.substr(colon + 1), d.score) || d.day < 0 || d.score <= 0)
            continue;
        days.push_back(d);
    }
    normalise(days);
    return days;
}

std::string RunBests::encodeDaily(const std::vector<Day>& days) {
    std::string text;
    for (const Day& d : days) {
        if (!text.empty()) text += ';';
        text += std::to_string(d.day) + ":" + std::to_string(d.score);
    }
    return text;
}

std::vector<RunBests::Day> RunBests::withDay(std::vector<Day> days, int day, int score) {
    if (day >= 0 && score > 0) days.push_back({day, score});
    normalise(days);
    return days;
}
