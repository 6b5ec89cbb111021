// The progress record's loader and the five-entry texts.
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/StaticVariables.h"
#include "progress/UnlockSetter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using S = StaticVariables;
using Value = std::variant<int, std::string>;

struct Key {
    const char* name;
    Value firstRun;
};
// Every stored key of the record with its first-run value.
const Key recordKeys[] = {
    {"UnlockedCars", "0_0_0_0_0_"},  {"UnlockedTheme1Stars", "0_0_0_0_0_"}, {"UnlockedTheme2Stars", "0_0_0_0_0_"},
    {"UnlockedTheme3Stars", "0_0_0_0_0_"}, {"Theme1UnlockedLevels", 0}, {"Theme2UnlockedLevels", 0},
    {"Theme3UnlockedLevels", 0},     {"TotalGold", 5},      {"TotalMoney", 0},
    {"StuntLevelStars", 0},          {"DestroyLevelStars", 0}, {"GetAwayLevelStars", 0},
    {"TutorialShown", "false"},      {"GarageTutorialShown", "false"}, {"CurrentlyUsingCar", 1},
    {"SubmitScore", 0},              {"RatePopShown", "false"},
};

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        S::Reset();
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    }
    void TearDown() override { lw::Prefs::install(nullptr); }
    // Scene data activating a loader, as the menu and the garage do.
    void activateLoader() {
        if (!loader) loader = world.createObject("Progress");
        loader->setActive(false);
        if (!loader->get<UnlockSetter>()) loader->add<UnlockSetter>();
        loader->setActive(true);
    }
    lw::World world;
    lw::Object* loader = nullptr;
};

TEST_F(Loader, FirstRunWritesEveryKeyAndLoadsIt) {
    activateLoader();
    for (const Key& k : recordKeys) {
        ASSERT_TRUE(lw::Prefs::hasKey(k.name)) << k.name;
        if (const int* i = std::get_if<int>(&k.firstRun))
            EXPECT_EQ(lw::Prefs::getInt(k.name, -99), *i) << k.name;
        else
            EXPECT_EQ(lw::Prefs::getString(k.name, "?"), std::get<std::string>(k.firstRun)) << k.name;
    }
    EXPECT_EQ(S::totalGameGold, 5);
    EXPECT_EQ(S::totalGameScore, 0);
    EXPECT_EQ(S::stuntLevelStars + S::getAwayStars + S::destroyLevelStars, 0);
    EXPECT_EQ(S::theme1CompletedLevels + S::theme2CompletedLevels + S::theme3CompletedLevels, 0);
    EXPECT_EQ(S::currentlyUsingCar, 1);
    EXPECT_EQ(S::tutoShown, "false");
    EXPECT_EQ(S::garageTutoshown, "false");
    EXPECT_EQ(S::ratePopUpShownAlready, "false");
    for (const std::string* text : {&S::unlockedCarString, &S::unlockedStarsTheme1String,
                                    &S::unlockedStarsTheme2String, &S::unlockedStarsTheme3String})
        EXPECT_EQ(*text, "0_0_0_0_0_");
}

TEST_F(Loader, LaterRunsReadTheStoreUnchanged) {
    using lw::Prefs;
    Prefs::setString("UnlockedCars", "1_1_0_0_0_");
    Prefs::setString("UnlockedTheme1Stars", "3_2_0_0_0_");
    Prefs::setString("UnlockedTheme2Stars", "1_0_0_0_0_");
    Prefs::setString("UnlockedTheme3Stars", "2_2_2_0_0_");
    Prefs::setInt("Theme1UnlockedLevels", 2);
    Prefs::setInt("Theme2UnlockedLevels", 1);
    Prefs::setInt("Theme3UnlockedLevels", 3);
    Prefs::setInt("TotalGold", 17);
    Prefs::setInt("TotalMoney", 123456);
    Prefs::setInt("StuntLevelStars", 5);
    Prefs::setInt("DestroyLevelStars", 6);
    Prefs::setInt("GetAwayLevelStars", 1);
    Prefs::setString("TutorialShown", "true");
    Prefs::setString("GarageTutorialShown", "true");
    Prefs::setInt("CurrentlyUsingCar", 2);
    Prefs::setInt("SubmitScore", 99000);
    Prefs::setString("RatePopShown", "false");

    activateLoader();
    EXPECT_EQ(S::unlockedCarString, "1_1_0_0_0_");
    EXPECT_EQ(S::unlockedStarsTheme1String, "3_2_0_0_0_");
    EXPECT_EQ(S::unlockedStarsTheme2String, "1_0_0_0_0_");
    EXPECT_EQ(S::unlockedStarsTheme3String, "2_2_2_0_0_");
    EXPECT_EQ(S::theme1CompletedLevels, 2);
    EXPECT_EQ(S::theme2CompletedLevels, 1);
    EXPECT_EQ(S::theme3CompletedLevels, 3);
    EXPECT_EQ(S::totalGameGold, 17);
    EXPECT_EQ(S::totalGameScore, 123456);
    EXPECT_EQ(S::stuntLevelStars, 5);
    EXPECT_EQ(S::destroyLevelStars, 6);
    EXPECT_EQ(S::getAwayStars, 1);
    EXPECT_EQ(S::tutoShown, "true");
    EXPECT_EQ(S::garageTutoshown, "true");
    EXPECT_EQ(S::currentlyUsingCar, 2);
    EXPECT_EQ(S::totalSubmitScore, 99000);
    EXPECT_EQ(Prefs::getInt("TotalGold"), 17) << "no first-run value overwrites a used store";

    // Every activation reloads: a car bought since (written to the store
    // only) shows on the next garage entry.
    Prefs::setString("UnlockedCars", "1_1_1_0_0_");
    EXPECT_EQ(S::unlockedCarString, "1_1_0_0_0_");
    activateLoader();
    EXPECT_EQ(S::unlockedCarString, "1_1_1_0_0_");
}

TEST_F(Loader, OnlyUnlockedCarsMarksAUsedStore) {
    lw::Prefs::setString("UnlockedCars", "1_0_0_0_0_");
    activateLoader();
    EXPECT_EQ(S::totalGameGold, 0) << "a missing key reads 0, not its first-run value";
    EXPECT_EQ(S::currentlyUsingCar, 0);
    EXPECT_EQ(S::tutoShown, "");
    EXPECT_FALSE(lw::Prefs::hasKey("TotalGold")) << "nothing is written to a store that has \"UnlockedCars\"";
}

TEST_F(Loader, SelectionsFlagsAndDecodedArraysAreLeftAlone) {
    S::selectedThemeNumber = 2;
    S::selectedLevelNumber = 4;
    S::selectedCartoShow = 3;
    S::reloadClicked = true;
    S::tempSelectedLevel = 4;
    S::soundOff = true;
    S::forMobile = true;
    S::unlockedStarsTheme1 = {3, 3, 1, 0, 0};
    activateLoader();
    EXPECT_EQ(S::selectedThemeNumber, 2);
    EXPECT_EQ(S::selectedLevelNumber, 4);
    EXPECT_EQ(S::selectedCartoShow, 3);
    EXPECT_TRUE(S::reloadClicked);
    EXPECT_EQ(S::tempSelectedLevel, 4);
    EXPECT_TRUE(S::soundOff);
    EXPECT_TRUE(S::forMobile);
    EXPECT_EQ(S::unlockedStarsTheme1, (std::vector<int>{3, 3, 1, 0, 0}));
}

TEST(FiveEntryText, DecodesWellFormedTextsWithoutComplaint) {
    struct Case {
        const char* text;
        std::vector<int> entries;
    };
    const Case cases[] = {
        {"0_0_0_0_0_", {0, 0, 0, 0, 0}},
        {"3_2_0_0_0_", {3, 2, 0, 0, 0}},
        {"1_1_1_1_1", {1, 1, 1, 1, 1}},          // no trailing "_"
        {"1_0_1_0_1_7_junk", {1, 0, 1, 0, 1}},   // pieces after the fifth are ignored
        {"-1_12_300_0_2147483647_", {-1, 12, 300, 0, 2147483647}},
    };
    for (const Case& c : cases) {
        lw::LogCapture log;
        EXPECT_EQ(FiveEntryText::Decode(c.text), c.entries) << c.text;
        EXPECT_EQ(log.text(), "") << c.text;
    }
}

TEST(FiveEntryText, MalformedTextsReadZeroWithOneWarning) {
    struct Case {
        const char* text;
        std::vector<int> entries;
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0, 0}},
        {"3_2", {3, 2, 0, 0, 0}},                  // fewer than five pieces
        {"1_x_1_1_1_", {1, 0, 1, 1, 1}},           // not a number
        {"1__1_1_1_", {1, 0, 1, 1, 1}},            // an empty piece
        {"2a_1_1_1_1_", {0, 1, 1, 1, 1}},          // trailing junk in a piece
        {"1_1_99999999999_1_1_", {1, 1, 0, 1, 1}}, // beyond 32 bits
        {"true", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        lw::LogCapture log;
        EXPECT_EQ(FiveEntryText::Decode(c.text), c.entries) << c.text;
        EXPECT_EQ(log.text(), std::string("[progress] warning: five-entry text \"") + c.text +
                                  "\" is malformed; missing or unreadable entries read 0\n");
    }
}

TEST(FiveEntryText, EncodesFiveEntriesWithTrailingSeparator) {
    EXPECT_EQ(FiveEntryText::Encode({3, 2, 0, 0, 0}), "3_2_0_0_0_");
    EXPECT_EQ(FiveEntryText::Encode({1, 1, 1, 1, 1}), "1_1_1_1_1_");
    EXPECT_EQ(FiveEntryText::Encode({2}), "2_0_0_0_0_");
    const std::vector<int> stars{0, 3, 1, 2, 3};
    EXPECT_EQ(FiveEntryText::Decode(FiveEntryText::Encode(stars)), stars);
}

} // namespace
