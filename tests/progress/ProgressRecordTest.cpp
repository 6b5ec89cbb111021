// The progress record's loader and the five-entry texts.
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/ProgressRecord.h"
#include "progress/StaticVariables.h"
#include "progress/UnlockSetter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using S = StaticVariables;
using Value = std::variant<int, std::string>;

// The type held by firstRun also tells whether the key is stored as an int or as a string, and the
// first-run test picks its getter by it.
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
    // The statics and the installed store outlive a test, so each test starts from reset fields
    // and an empty store.
    void SetUp() override {
        S::Reset();
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    }
    void TearDown() override { lw::Prefs::install(nullptr); }
    // Scene data activating a loader, as the menu and the garage do.
    void activateLoader() {
        // The component is added while the object is inactive, so the switch to active at the end
        // is what triggers the load. A second call reuses the object and its component, and
        // turning it off and on again makes a new activation.
        if (!loader) loader = world.createObject("Progress");
        loader->setActive(false);
        if (!loader->get<UnlockSetter>()) loader->add<UnlockSetter>();
        loader->setActive(true);
    }
    // Built without content, so there is no roster to check the stored car against: a missing car
    // number loads as 0 here, while the roster fixture below turns 0 into 1.
    lw::World world;
    lw::Object* loader = nullptr;
};

TEST_F(Loader, FirstRunWritesEveryKeyAndLoadsIt) {
    activateLoader();
    for (const Key& k : recordKeys) {
        ASSERT_TRUE(lw::Prefs::hasKey(k.name)) << k.name;
        // The fallbacks -99 and "?" match no first-run value, so a key that cannot be read as its
        // expected kind fails instead of passing by its default.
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
    // Apart from "RatePopShown" the values differ from the first-run ones, so a loader that wrote
    // or kept those would be caught.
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
    // Writing to the store does not touch the loaded copy; the field changes at the next
    // activation.
    EXPECT_EQ(S::unlockedCarString, "1_1_0_0_0_");
    activateLoader();
    EXPECT_EQ(S::unlockedCarString, "1_1_1_0_0_");
}

TEST_F(Loader, OnlyUnlockedCarsMarksAUsedStore) {
    // This one key decides whether the store is new. With it present the other sixteen are read as
    // they are, so the gold is 0 and not the first-run 5.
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
    // The loader fills the text fields but does not decode them. The store is new here, so the
    // theme 1 text becomes "0_0_0_0_0_" while this array keeps its old entries.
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

// A used store whose car number is outside the roster's cars (changed outside
// the game, or left by a roster that had more cars).
class LoaderWithRoster : public Loader {
protected:
    void SetUp() override {
        // The base set-up comes first because it installs the store that the loader will read. If
        // the content does not open, the ASSERT ends the set-up and the test body does not run.
        Loader::SetUp();
        std::string error;
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        ASSERT_TRUE(content) << error;
        gameWorld = std::make_unique<lw::World>(content.get());
    }
    void TearDown() override {
        // The world holds a pointer to the content and its objects may use the store, so it goes
        // before both.
        gameWorld.reset();
        Loader::TearDown();
    }
    // Declared before the world so that it is destroyed after it, even when the tear-down has not
    // reset the world.
    std::unique_ptr<lw::Content> content;
    std::unique_ptr<lw::World> gameWorld;
};

TEST_F(LoaderWithRoster, AStoredCarOutsideTheRosterIsRefusedAndTheFirstCarTaken) {
    // 6 and 0 lie just outside the roster's 1 to 5, and 5 and 1 just inside. Loaded differs from
    // stored exactly in the refused cases, which is how the warning check below knows when to
    // expect one.
    const struct {
        int stored, loaded;
    } cases[] = {{99, 1}, {6, 1}, {0, 1}, {-3, 1}, {2147483647, 1}, {5, 5}, {1, 1}};
    for (const auto& c : cases) {
        // Without this key the store would count as new, and the first-run value would replace the
        // car number under test.
        lw::Prefs::setString("UnlockedCars", "1_0_0_0_0_");
        lw::Prefs::setInt("CurrentlyUsingCar", c.stored);
        // A new capture for each case, so a warning from an earlier car number cannot satisfy a
        // later check.
        lw::LogCapture log;
        // The world is shared by all cases, so each one gets its own object and loader, added
        // while inactive and then switched on.
        lw::Object* o = gameWorld->createObject("Progress");
        o->setActive(false);
        o->add<UnlockSetter>();
        o->setActive(true);
        EXPECT_EQ(S::currentlyUsingCar, c.loaded) << c.stored;
        EXPECT_EQ(log.contains("[progress] warning: stored \"CurrentlyUsingCar\" " + std::to_string(c.stored) +
                               " is not a car of the roster (1 to 5); car 1 is taken instead"),
                  c.stored != c.loaded)
            << log.text();
        EXPECT_EQ(lw::Prefs::getInt("CurrentlyUsingCar"), c.stored) << "the store is left as it is";
    }
}

TEST(ProgressRecord, SumsHoldAtTheThirtyTwoBitLimits) {
    // MAX - 100 plus 100 lands exactly on the maximum, and plus 5000 would pass it by 4900 and is
    // held there. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an
    // int. Operands of opposite sign cannot overflow and add normally.
    const struct {
        int a, b, sum;
    } cases[] = {
        {2, 3, 5},
        {2147483647 - 100, 100, 2147483647},
        {2147483647 - 100, 5000, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {-2147483647 - 1, -1, -2147483647 - 1},
        {-5, 3, -2},
        {2147483647, -1, 2147483646},
    };
    for (const auto& c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(ProgressRecord, AWriterNamesTheFieldAndTheTableNamesTheKey) {
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    S::Reset();
    S::totalGameScore = 1234;
    // The caller passes the field itself and no key; the table turns totalGameScore into
    // "TotalMoney", a name that could not be guessed from the field.
    ProgressRecord::save(S::totalGameScore);
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 1234);
    // The car purchase stores the text but leaves the record's copy for the next load.
    ProgressRecord::store(S::unlockedCarString, "1_0_0_0_0_");
    EXPECT_EQ(lw::Prefs::getString("UnlockedCars"), "1_0_0_0_0_");
    // Still empty from the Reset above, since store writes the given text without assigning it to
    // the field.
    EXPECT_EQ(S::unlockedCarString, "");
    // A field outside the table is a mistake: said, and nothing stored.
    lw::LogCapture log;
    ProgressRecord::save(S::selectedLevelNumber);
    EXPECT_TRUE(log.contains("a field outside the progress table")) << log.text();
    EXPECT_EQ(ProgressRecord::rows().size(), std::size(recordKeys));
    // Compares by position, so the record's rows must keep the order of recordKeys as well as the
    // same keys.
    for (size_t i = 0; i < std::size(recordKeys); ++i) EXPECT_EQ(ProgressRecord::rows()[i].key, recordKeys[i].name);
    lw::Prefs::install(nullptr);
}

TEST(FiveEntryText, DecodesWellFormedTextsWithoutComplaint) {
    struct Case {
        const char* text;
        std::vector<int> entries;
    };
    // Entries are full 32-bit ints: signs, several digits and the largest int are read as they
    // stand, with no range for stars or cars applied here.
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
        // The whole log must be empty, so pieces after the fifth and a missing last separator are
        // accepted in silence.
        EXPECT_EQ(log.text(), "") << c.text;
    }
}

TEST(FiveEntryText, MalformedTextsReadZeroWithOneWarning) {
    struct Case {
        const char* text;
        std::vector<int> entries;
    };
    // A bad piece costs its own entry and nothing else: in "1_x_1_1_1_" the second reads 0 and the
    // others keep their places. "2a" reads 0 and not 2, because a piece must be a number to its
    // end.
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
        // Comparing the whole log shows that there is one warning per text, however many entries
        // are bad: the empty text lacks all five and still gives a single line.
        EXPECT_EQ(log.text(), std::string("[progress] warning: five-entry text \"") + c.text +
                                  "\" is malformed; missing or unreadable entries read 0\n");
    }
}

TEST(FiveEntryText, ALongerRosterReadsTodaysFiveEntryTextsAndWritesOneEntryEach) {
    struct Case {
        const char* text;
        int count;
        std::vector<int> entries;
        bool warned;
    };
    // Five readable pieces are enough for a longer roster, and the missions beyond them read 0
    // without a warning. The count can raise the number of entries but not lower it below five, so
    // a count of 3 still returns five.
    const Case cases[] = {
        {"3_2_1_0_0_", 6, {3, 2, 1, 0, 0, 0}, false},  // written before the sixth mission
        {"3_2_1_0_0", 6, {3, 2, 1, 0, 0, 0}, false},   // nor without the trailing "_"
        {"1_1_1_1_1_1_", 6, {1, 1, 1, 1, 1, 1}, false},
        {"1_1_1_1_1_1_", 5, {1, 1, 1, 1, 1}, false},   // a shorter roster ignores the rest
        {"1_1_1_1_1_x_", 6, {1, 1, 1, 1, 1, 0}, true}, // an unreadable sixth still warns
        {"1_1_1", 6, {1, 1, 1, 0, 0, 0}, true},        // and fewer than five does too
        {"1_1_1_1_1_", 3, {1, 1, 1, 1, 1}, false},     // never fewer than five entries
    };
    for (const Case& c : cases) {
        lw::LogCapture log;
        EXPECT_EQ(FiveEntryText::Decode(c.text, c.count), c.entries) << c.text;
        EXPECT_EQ(log.contains("is malformed"), c.warned) << c.text;
    }
    // Writing follows the same rule as reading: six entries give six pieces, while a shorter list,
    // even an empty one, is filled up with zeros to five.
    EXPECT_EQ(FiveEntryText::Encode({1, 0, 0, 0, 0, 1}), "1_0_0_0_0_1_");
    EXPECT_EQ(FiveEntryText::Encode({}), "0_0_0_0_0_");
}

TEST(FiveEntryText, EncodesFiveEntriesWithTrailingSeparator) {
    EXPECT_EQ(FiveEntryText::Encode({3, 2, 0, 0, 0}), "3_2_0_0_0_");
    EXPECT_EQ(FiveEntryText::Encode({1, 1, 1, 1, 1}), "1_1_1_1_1_");
    EXPECT_EQ(FiveEntryText::Encode({2}), "2_0_0_0_0_");
    // Encoding and decoding must undo each other for a full list, including a zero in the first
    // place.
    const std::vector<int> stars{0, 3, 1, 2, 3};
    EXPECT_EQ(FiveEntryText::Decode(FiveEntryText::Encode(stars)), stars);
}

} // namespace
