/*
 * Saves and loads the ghosts of best runs as dotted text in the preferences, along with the switch
 * that shows them. save writes what format builds, and load passes the stored text to parse, which
 * takes the numbers off the front and leaves the remainder to GhostTrack. The key alone decides
 * whether a day comes first, so both directions compare it with dailyKey in the same way.
 */
#include "progress/GhostStore.h"

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace {
constexpr const char* logTag = "ghost";
} // namespace

std::string GhostStore::missionKey(int theme, int mission) {
    return std::string(ProgressRecord::ghostMissionKeyPrefix) + std::to_string(theme) + "_" + std::to_string(mission);
}

std::optional<int> GhostStore::parseNumber(std::string_view digits, int limit) {
    // Ten digits hold any int and cannot overflow the long long below; the limit is tested before
    // the value is narrowed.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    // A lone "0" passes, "07" does not, so a number has a single spelling.
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    long long v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > limit) return std::nullopt;
    return int(v);
}

std::string GhostStore::format(const Entry& e, bool withDay) {
    std::string out;
    if (withDay) out = std::to_string(e.day) + ".";
    return out + std::to_string(e.score) + "." + e.track.toText();
}

std::optional<GhostStore::Entry> GhostStore::parse(std::string_view text, bool withDay, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    Entry e;
    // Each call cuts text itself at the next dot. From "20813.500.abc" the daily form takes 20813
    // and 500, which leaves "abc" as the track. With no dot left it returns nothing, and the
    // caller fails.
    auto next = [&text]() {
        const size_t dot = text.find('.');
        if (dot == std::string_view::npos) return std::optional<std::string_view>{};
        std::string_view part = text.substr(0, dot);
        text.remove_prefix(dot + 1);
        return std::optional<std::string_view>{part};
    };
    if (withDay) {
        const auto part = next();
        const auto day = part ? parseNumber(*part, maxDay) : std::nullopt;
        if (!day) return fail("bad day");
        e.day = *day;
    }
    const auto part = next();
    const auto score = part ? parseNumber(*part, maxScore) : std::nullopt;
    if (!score) return fail("bad score");
    e.score = *score;
    // On failure fromText has already filled in why, so the reason is passed on as it is.
    auto track = GhostTrack::fromText(text, why);
    if (!track) return std::nullopt;
    e.track = std::move(*track);
    return e;
}

std::optional<GhostStore::Entry> GhostStore::load(std::string_view key) {
    if (!lw::Prefs::hasKey(key)) return std::nullopt;
    std::string why;
    auto e = parse(lw::Prefs::getString(key), key == dailyKey, &why);
    if (!e) lw::Log::warning(logTag, "the ghost stored under \"" + std::string(key) + "\" is damaged (" + why + "); it is not shown");
    return e;
}

void GhostStore::save(std::string_view key, const Entry& entry) {
    lw::Prefs::setString(key, format(entry, key == dailyKey));
}

// The default of 1 makes ghosts visible until the player has chosen.
bool GhostStore::shown() { return lw::Prefs::getInt(shownKey, 1) != 0; }

void GhostStore::setShown(bool shown) { lw::Prefs::setInt(shownKey, shown ? 1 : 0); }
