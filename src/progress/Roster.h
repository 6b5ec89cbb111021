#pragma once
// What the game offers, read from the content bundle's "roster.json": the
// cars of the garage (name, power figure, prices and their pictures) and the
// three themes with their missions (reward, star scores) and the star total
// that opens each theme. Every count the game uses (cars on the car page,
// missions of a theme, stars a theme can hold) comes from here, so a car or a
// mission is added by editing content (docs/roster.md).
//
// Numbers are 1-based as the game uses them: car 1 is cars[0], theme 1 is
// themes[0], mission 1 of a theme is its missions[0].
#include <string>
#include <string_view>
#include <vector>

namespace lw {
class Content;
}

struct RosterCar {
    std::string name;
    int power = 0;      // the figure the car page shows in brackets
    int priceMoney = 0; // charged by the money purchase
    int priceGold = 0;  // charged by the gold purchase
    std::string moneyPicture, goldPicture; // the price panels' pictures (the price is drawn in them)
};

struct RosterMission {
    int reward = 0;     // paid when the mission is completed
    int twoStars = 0;   // total score for the second star
    int threeStars = 0; // total score for the third star (and the gold)
};

struct RosterTheme {
    std::string name;
    int starsToOpen = 0; // star total over all themes that opens it
    std::vector<RosterMission> missions;
    int missionCount() const { return int(missions.size()); }
    int maxStars() const { return 3 * missionCount(); }
};

class Roster {
public:
    // The store keeps one set of keys per theme ("Theme1UnlockedLevels", ...),
    // so the number of themes is fixed; cars and missions are not.
    static constexpr int themeCount = 3;
    static constexpr const char* fileName = "roster.json";

    std::vector<RosterCar> cars;
    std::vector<RosterTheme> themes;

    int carCount() const { return int(cars.size()); }
    // Null outside 1..count.
    const RosterCar* car(int number) const;
    const RosterTheme* theme(int number) const;
    const RosterMission* mission(int theme, int number) const;
    // 0 for a theme that does not exist.
    int missionCount(int theme) const;
    // The most missions any theme has (the star texts and selections are
    // checked against it when no theme is chosen yet).
    int mostMissions() const;
    bool empty() const { return cars.empty() && themes.empty(); }

    // Reads a roster; false and *error ("roster.json: cars[2]: ...") on a
    // file that does not have the shape above.
    static bool parse(std::string_view text, const std::string& file, Roster* out, std::string* error);

    // The roster of a content bundle, read once per bundle. A bundle without
    // a readable roster logs the error once and gives an empty roster (no
    // cars, no themes): every selection is then out of range and refused.
    // No bundle (a world built in code) gives an empty roster silently.
    static const Roster& of(const lw::Content* content);
};
