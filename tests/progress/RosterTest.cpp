// The roster: its reader, and the content that has to agree with it (a car or
// a mission added to the roster without its model, thumbnail, button, body,
// price picture or level description is caught here, not on a player's phone).
#include "platform/core/Content.h"
#include "progress/Roster.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// One valid car entry as JSON text; the tests that need a faulty car write out their own copy with
// a single value changed.
const char* const oneCar = R"({"name": "A", "power": 1, "money": 10, "gold": 1, "moneyPicture": "M", "goldPicture": "G"})";
// Its star limits rise, 2000 then 4000, because the reader refuses a mission whose "threeStars" is
// below its "twoStars".
const char* const oneMission = R"({"reward": 2000, "twoStars": 2000, "threeStars": 4000})";

// Both arguments are pasted in as raw JSON, so they must bring their own brackets. That is also
// what lets a test put a value of the wrong kind in their place.
std::string rosterText(const std::string& cars, const std::string& themes) {
    return R"({"cars": )" + cars + R"(, "themes": )" + themes + "}";
}
// The star count is text but is pasted without quotes, so the reader sees a number.
std::string theme(const std::string& missions, const std::string& stars = "0") {
    return R"({"name": "T", "starsToOpen": )" + stars + R"(, "missions": )" + missions + "}";
}
// The reader accepts exactly three themes, so the same one is repeated. A fault in the missions
// text is then in every theme, and the message names the first, themes[0].
std::string threeThemes(const std::string& missions) {
    const std::string t = theme(missions);
    return "[" + t + "," + t + "," + t + "]";
}

// The checks go one step past each end: with two cars, numbers 1 and 2 exist while 0 and 3 give
// null.
TEST(Roster, ReadsCarsAndThemesNumberedFromOne) {
    Roster r;
    std::string error;
    const std::string cars = std::string("[") + oneCar + "," + oneCar + "]";
    // An assertion rather than an expectation, because the checks below dereference what the
    // roster returns and would crash on an empty one.
    ASSERT_TRUE(Roster::parse(rosterText(cars, threeThemes(std::string("[") + oneMission + "," + oneMission + "]")),
                              "roster.json", &r, &error))
        << error;
    EXPECT_EQ(r.carCount(), 2);
    EXPECT_EQ(r.car(1)->priceMoney, 10);
    EXPECT_EQ(r.car(0), nullptr);
    EXPECT_EQ(r.car(3), nullptr);
    EXPECT_EQ(r.missionCount(2), 2);
    // There are only three themes; asking for the fourth gives a count of 0, so a loop over its
    // missions would simply not run.
    EXPECT_EQ(r.missionCount(4), 0);
    EXPECT_EQ(r.mission(3, 2)->threeStars, 4000);
    EXPECT_EQ(r.mission(3, 3), nullptr);
    // Two missions at three stars each make 6.
    EXPECT_EQ(r.theme(1)->maxStars(), 6);
}

// Each text spoils one thing in an otherwise valid roster, so the expected message can only come
// from that fault. The whole message is compared, wording included. Entries in messages count from
// zero, as in cars[0], while the roster's own lookups count from one.
TEST(Roster, ABadRosterIsRefusedNamingTheEntry) {
    const std::string cars = std::string("[") + oneCar + "]";
    const std::string missions = std::string("[") + oneMission + "]";
    struct Case {
        std::string text;
        const char* error;
    };
    // The two "money" cases lie on either side of the allowed range. 3000000000 does not fit a
    // signed 32-bit int, and the message has to show it unchanged, so the range must be checked
    // before the value is narrowed. A "power" of 1.5 is refused, not rounded.
    const Case cases[] = {
        {"[]", "roster.json: must be an object with \"cars\" and \"themes\""},
        {rosterText("[]", threeThemes(missions)), "roster.json: \"cars\" must be a list of cars"},
        {rosterText(R"([{"name": "A", "power": 1, "money": -1, "gold": 1, "moneyPicture": "M", "goldPicture": "G"}])",
                    threeThemes(missions)),
         "roster.json: cars[0]: \"money\" is -1; it must be 0 to 2147483647"},
        {rosterText(R"([{"name": "A", "power": 1, "money": 3000000000, "gold": 1, "moneyPicture": "M", "goldPicture": "G"}])",
                    threeThemes(missions)),
         "roster.json: cars[0]: \"money\" is 3000000000; it must be 0 to 2147483647"},
        {rosterText(R"([{"name": "", "power": 1, "money": 1, "gold": 1, "moneyPicture": "M", "goldPicture": "G"}])",
                    threeThemes(missions)),
         "roster.json: cars[0]: \"name\" must be a non-empty text"},
        {rosterText(R"([{"name": "A", "power": 1.5, "money": 1, "gold": 1, "moneyPicture": "M", "goldPicture": "G"}])",
                    threeThemes(missions)),
         "roster.json: cars[0]: \"power\" must be a whole number"},
        {rosterText(cars, "[" + theme(missions) + "]"), "roster.json: \"themes\" must be a list of exactly 3 themes"},
        {rosterText(cars, threeThemes("[]")), "roster.json: themes[0]: \"missions\" must be a list of missions"},
        {rosterText(cars, threeThemes(R"([{"reward": 1, "twoStars": 5, "threeStars": 4}])")),
         "roster.json: themes[0]: missions[0]: \"threeStars\" is below \"twoStars\""},
    };
    for (const Case& c : cases) {
        // Both are made afresh for each case, so a message left by the case before cannot satisfy
        // this one.
        Roster r;
        std::string error;
        EXPECT_FALSE(Roster::parse(c.text, "roster.json", &r, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// ---- the game's own content ---------------------------------------------------------

class GameRoster : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may use the content
    // and the roster without checking them again.
    void SetUp() override {
        std::string error;
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        ASSERT_TRUE(content) << error;
        roster = &Roster::of(content.get());
        // With an empty roster the loops over cars and missions would check nothing and still
        // pass.
        ASSERT_FALSE(roster->empty());
    }
    // The read is checked with an expectation because an assertion cannot be used in a function
    // that returns a value. If the text stays empty, the parse throws, and GoogleTest reports that
    // as a failure too.
    Json file(const std::string& name) const {
        std::string text, error;
        EXPECT_TRUE(content->readFile(name, &text, &error)) << error;
        return Json::parse(text);
    }
    // The fields of the first component of this type anywhere in the scene.
    static const Json* component(const Json& scene, const std::string& type) {
        // The result points into the scene that was passed in, not at a copy, so the caller must
        // keep that scene alive while using it. It is null when no component matches.
        const Json* found = nullptr;
        // Held in a std::function so that the lambda can call itself. An object's own components
        // are looked at before its children, and the test on found keeps the first match although
        // the walk goes on. Each key is asked for first because operator[] on a const json must
        // not be given a missing one.
        std::function<void(const Json&)> walk = [&](const Json& o) {
            if (o.contains("components"))
                for (const Json& c : o["components"])
                    if (!found && c.value("type", "") == type) found = &c;
            if (o.contains("children"))
                for (const Json& child : o["children"]) walk(child);
        };
        for (const Json& o : scene["objects"]) walk(o);
        return found;
    }
    static bool hasObjectNamed(const Json& scene, const std::string& name) {
        bool found = false;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            // Once true it stays true, whatever the names that follow. An object without a name
            // compares as an empty one.
            found = found || o.value("name", "") == name;
            if (o.contains("children"))
                for (const Json& child : o["children"]) walk(child);
        };
        for (const Json& o : scene["objects"]) walk(o);
        return found;
    }

    std::unique_ptr<lw::Content> content;
    // Not owned: it refers to what Roster::of returned for the content above.
    const Roster* roster = nullptr;
};

TEST_F(GameRoster, EveryCarHasItsModelThumbnailButtonBodyAndTruePricePictures) {
    const Json garage = file("scenes/Garage.json");
    const Json drive = file("scenes/GameScene1.json");
    const Json textures = file("textures/garage.json");
    // Both pointers look into the scenes read above, so those stay as named locals for the whole
    // test.
    const Json* ui = component(garage, "GarageUIController");
    const Json* manager = component(drive, "GameManager");
    ASSERT_TRUE(ui && manager);
    const size_t cars = size_t(roster->carCount());
    // The lists must match the roster in both directions: a leftover entry for a removed car fails
    // just as a missing one does.
    EXPECT_EQ((*ui)["cars"].size(), cars);
    EXPECT_EQ((*ui)["carImagesDown"].size(), cars);
    EXPECT_EQ((*manager)["cars"].size(), cars);
    // A second copy of the prices or names in the scene could drift away from the roster, so the
    // scene may not carry one at all.
    for (const char* tableField : {"carCostMoney", "carCostGold", "carNamesStrings", "buyCoins", "buyGold"})
        EXPECT_FALSE(ui->contains(tableField)) << tableField << ": the roster holds the car table";
    for (int n = 1; n <= roster->carCount(); ++n) {
        const RosterCar& car = *roster->car(n);
        SCOPED_TRACE(car.name);
        // Cars are matched to their buttons by number alone: car 1 needs an object named CAR1, car
        // 2 one named CAR2.
        EXPECT_TRUE(hasObjectNamed(garage, "CAR" + std::to_string(n))) << "the thumbnail's button";
        // The price is drawn in the picture: what it shows must be what is charged.
        ASSERT_TRUE(textures.contains(car.moneyPicture)) << car.moneyPicture;
        ASSERT_TRUE(textures.contains(car.goldPicture)) << car.goldPicture;
        // The label is text and must equal the plain digits: a price of 1500 needs "1500", not
        // "1,500". A picture without a label reads as empty and fails, since a number never turns
        // into empty text.
        EXPECT_EQ(textures[car.moneyPicture].value("label", ""), std::to_string(car.priceMoney));
        EXPECT_EQ(textures[car.goldPicture].value("label", ""), std::to_string(car.priceGold));
    }
    // The first visit leads to a gold purchase of car 1 with the first-run gold.
    EXPECT_LE(roster->car(1)->priceGold, 5);
}

TEST_F(GameRoster, EveryMissionHasItsLevelTitleAndObjective) {
    const Json drive = file("scenes/GameScene1.json");
    const Json garage = file("scenes/Garage.json");
    const Json* levels = component(drive, "LevelsManager");
    const Json* briefing = component(garage, "MissionInfoPage");
    ASSERT_TRUE(levels && briefing);
    // Indexed by theme number less one, so the fields must stay in theme order and there must be
    // one for each theme.
    const char* levelFields[] = {"_stuntLevels", "_policeEscapeLevels", "_destruction"};
    for (int t = 1; t <= Roster::themeCount; ++t) {
        SCOPED_TRACE(roster->theme(t)->name);
        const size_t missions = size_t(roster->missionCount(t));
        // Levels must match the missions one for one. The title pictures are a single list checked
        // against every theme, so it has to be at least as long as the longest of them.
        EXPECT_EQ((*levels)[levelFields[t - 1]].size(), missions);
        EXPECT_GE((*briefing)["missions"].size(), missions) << "title pictures";
        for (int m = 1; m <= roster->missionCount(t); ++m) {
            const RosterMission& mission = *roster->mission(t, m);
            EXPECT_GT(mission.reward, 0);
            // Equal limits are allowed; only a three-star limit below the two-star one is wrong.
            EXPECT_GE(mission.threeStars, mission.twoStars);
        }
    }
    // Themes 1 and 3 have objective lists of their own, each checked against its own theme's
    // mission count; spare entries do no harm.
    EXPECT_GE((*briefing)["stuntLevelsObj"].size(), size_t(roster->missionCount(1)));
    EXPECT_GE((*briefing)["destructLevelsObj"].size(), size_t(roster->missionCount(3)));
    // The themes open one after another: each needs more stars than the one before
    // and no more than the themes before it can hold.
    int before = 0;
    // Before the first theme no stars can have been won, so it must ask for none. If each theme
    // had two missions, worth 6 stars, the second could ask for 1 to 6 and the third for up to 12.
    for (int t = 1; t <= Roster::themeCount; ++t) {
        EXPECT_LE(roster->theme(t)->starsToOpen, before) << "theme " << t << " can never open";
        if (t > 1) {
            EXPECT_GT(roster->theme(t)->starsToOpen, roster->theme(t - 1)->starsToOpen);
        }
        // Added only after the check, because a theme's own stars cannot help to open it.
        before += roster->theme(t)->maxStars();
    }
}

} // namespace
