/*
 * Parses the JSON roster and hands it out from a cache that holds one roster. Roster::of reads the
 * file when the content pointer or its folder changes; parse checks every element through a Reader
 * and fills a local Roster, so out is untouched unless the whole text passes. A reference from of,
 * and any pointer looked up through it, lasts until a call with another bundle replaces the cached
 * roster.
 */
#include "progress/Roster.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Checks the fields of one JSON object; where is the path put before each message. Every check
// returns false once it has written its message, so the || chains in parse stop at the first
// failure and keep that message. error must point to a string.
struct Reader {
    std::string where;
    std::string* error;

    bool fail(const std::string& what) const {
        *error = where + ": " + what;
        return false;
    }
    bool text(const Json& o, const char* key, std::string* out) const {
        const auto it = o.find(key);
        if (it == o.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            return fail(std::string("\"") + key + "\" must be a non-empty text");
        *out = it->get<std::string>();
        return true;
    }
    // Whole numbers within [min, INT_MAX]: the store keeps 32-bit counters.
    bool number(const Json& o, const char* key, int min, int* out) const {
        const auto it = o.find(key);
        // A number written as 5.0 is held as floating point by the JSON library and is refused,
        // although it is whole.
        if (it == o.end() || !it->is_number_integer())
            return fail(std::string("\"") + key + "\" must be a whole number");
        // Read as 64 bits so the range check sees the real value: 4294967297 is refused here,
        // while narrowing to int first would turn it into 1.
        const long long v = it->get<long long>();
        if (v < min || v > INT_MAX)
            return fail(std::string("\"") + key + "\" is " + std::to_string(v) + "; it must be " +
                        std::to_string(min) + " to " + std::to_string(INT_MAX));
        *out = int(v);
        return true;
    }
};

// The folder is compared along with the pointer, because a later Content object can occupy the
// address of an earlier one.
struct Cache {
    const lw::Content* content = nullptr;
    std::string folder;
    std::unique_ptr<Roster> roster;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

// With five cars, 5 gives cars[4], while 0 and 6 give null. The pointer refers into the vector, so
// adding cars can invalidate it.
const RosterCar* Roster::car(int number) const {
    return number >= 1 && number <= carCount() ? &cars[size_t(number - 1)] : nullptr;
}

const RosterTheme* Roster::theme(int number) const {
    return number >= 1 && number <= int(themes.size()) ? &themes[size_t(number - 1)] : nullptr;
}

const RosterMission* Roster::mission(int themeNumber, int number) const {
    const RosterTheme* t = theme(themeNumber);
    return t && number >= 1 && number <= t->missionCount() ? &t->missions[size_t(number - 1)] : nullptr;
}

int Roster::missionCount(int themeNumber) const {
    const RosterTheme* t = theme(themeNumber);
    return t ? t->missionCount() : 0;
}

int Roster::mostMissions() const {
    int most = 0;
    for (const RosterTheme& t : themes) most = std::max(most, t.missionCount());
    return most;
}

bool Roster::parse(std::string_view text, const std::string& file, Roster* out, std::string* error) {
    const std::optional<Json> doc = lw::parseJson(text, file, error);
    if (!doc) return false;
    Reader r{file, error};
    if (!doc->is_object()) return r.fail("must be an object with \"cars\" and \"themes\"");
    Roster roster;
    const auto cars = doc->find("cars");
    // An empty list is refused, so a parsed roster has a car 1, which ProgressRecord::load falls
    // back to.
    if (cars == doc->end() || !cars->is_array() || cars->empty()) return r.fail("\"cars\" must be a list of cars");
    for (size_t i = 0; i < cars->size(); ++i) {
        const Json& c = (*cars)[i];
        // Positions in messages count from 0, unlike the game's numbers: cars[2] is car 3.
        Reader e{file + ": cars[" + std::to_string(i) + "]", error};
        if (!c.is_object()) return e.fail("must be an object");
        RosterCar car;
        if (!e.text(c, "name", &car.name) || !e.number(c, "power", 0, &car.power) ||
            !e.number(c, "money", 0, &car.priceMoney) || !e.number(c, "gold", 0, &car.priceGold) ||
            !e.text(c, "moneyPicture", &car.moneyPicture) || !e.text(c, "goldPicture", &car.goldPicture))
            return false;
        roster.cars.push_back(std::move(car));
    }
    const auto themes = doc->find("themes");
    if (themes == doc->end() || !themes->is_array() || themes->size() != size_t(themeCount))
        return r.fail("\"themes\" must be a list of exactly " + std::to_string(themeCount) + " themes");
    for (size_t i = 0; i < themes->size(); ++i) {
        const Json& t = (*themes)[i];
        Reader e{file + ": themes[" + std::to_string(i) + "]", error};
        if (!t.is_object()) return e.fail("must be an object");
        RosterTheme theme;
        if (!e.text(t, "name", &theme.name) || !e.number(t, "starsToOpen", 0, &theme.starsToOpen)) return false;
        const auto missions = t.find("missions");
        if (missions == t.end() || !missions->is_array() || missions->empty())
            return e.fail("\"missions\" must be a list of missions");
        for (size_t m = 0; m < missions->size(); ++m) {
            const Json& mj = (*missions)[m];
            // Extends the theme's path, giving for example "roster.json: themes[0]: missions[4]"
            // for the fifth mission of theme 1.
            Reader me{e.where + ": missions[" + std::to_string(m) + "]", error};
            if (!mj.is_object()) return me.fail("must be an object");
            RosterMission mission;
            if (!me.number(mj, "reward", 0, &mission.reward) || !me.number(mj, "twoStars", 0, &mission.twoStars) ||
                !me.number(mj, "threeStars", 0, &mission.threeStars))
                return false;
            // Equal scores pass; 500 for two stars with 400 for three does not, as the third star
            // would come before the second.
            if (mission.threeStars < mission.twoStars) return me.fail("\"threeStars\" is below \"twoStars\"");
            theme.missions.push_back(mission);
        }
        roster.themes.push_back(std::move(theme));
    }
    *out = std::move(roster);
    return true;
}

const Roster& Roster::of(const lw::Content* content) {
    Cache& c = cache();
    const std::string folder = content ? content->folder() : std::string();
    // The roster pointer has to be tested too: an unfilled cache has a null content and an empty
    // folder, which is exactly what a call without a bundle looks for.
    if (c.roster && c.content == content && c.folder == folder) return *c.roster;
    auto roster = std::make_unique<Roster>();
    std::string text, error;
    // A world without a bundle (built in code) has no roster and needs none.
    if (content && (!content->readFile(fileName, &text, &error) ||
               !parse(text, (folder.empty() ? std::string() : folder + "/") + fileName, roster.get(), &error))) {
        lw::Log::error("progress", "roster not read (" + error + "); the game has no cars and no missions");
        *roster = Roster();
    }
    // A failed read is cached like a good one, so later calls for the same bundle neither read the
    // file nor log again.
    c.content = content;
    c.folder = folder;
    c.roster = std::move(roster);
    return *c.roster;
}
