// The autopilot's other players on the real missions: a first-time player who
// answers each tutorial prompt after a human delay, and the novice whose
// swipes come late and sometimes too short or the wrong way. Each mission
// runs headless in this process, from the game's content.
#include "autopilot/MissionRun.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Content.h"
#include "platform/core/StaticFields.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

class MissionPlayers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        content_ = lw::Content::open(LANEWAY_CONTENT_DIR, &error).release();
        ASSERT_NE(content_, nullptr) << error;
        lw::ClipLibrary::shared().loadAll(*content_);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    void SetUp() override { statics_ = lw::StaticFields::dump(); }
    void TearDown() override { lw::StaticFields::restore(statics_); }

    MissionResult play(int theme, int mission, MissionRunSettings settings) {
        settings.startStatics = &statics_;
        return playMission(*content_, theme, mission, settings);
    }

    static lw::Content* content_;
    nlohmann::json statics_;
};
lw::Content* MissionPlayers::content_ = nullptr;

TEST_F(MissionPlayers, AFirstTimePlayerWhoAnswersThePromptsEarnsThreeStarsOnEachFirstMission) {
    // The prompts are on the first drive ever only, which is stunt run 1: there
    // the car steers only through them, so their three swipes alone must carry
    // it to three stars. A swipe within the slow motion (under 1 s) lands a
    // little earlier on the road than one made once the game has frozen.
    for (int theme = 1; theme <= 3; ++theme)
        for (double delay : {0.3, 0.8, 2.5}) {
            SCOPED_TRACE("theme " + std::to_string(theme) + ", swipes " + std::to_string(delay) + " s after a prompt");
            MissionRunSettings s;
            s.firstDrive = true;
            s.pilot.promptDelay = delay;
            const MissionResult r = play(theme, 1, s);
            EXPECT_TRUE(r.errors.empty()) << r.errors.front();
            EXPECT_EQ(r.outcome, "won");
            EXPECT_EQ(r.stars, 3) << "bonuses " << r.bonuses;
            if (theme == 1) {
                EXPECT_EQ(r.prompts, 3);
                EXPECT_EQ(r.swipes, 3) << "nothing but the prompted swipes";
            } else {
                EXPECT_EQ(r.prompts, 0) << "the prompts belong to the first stunt run";
            }
        }
}

TEST_F(MissionPlayers, TheNovicesSlipsReachTheGameThroughTheSwipeReader) {
    struct Case {
        const char* what;
        double miss, wrong, reaction;
        const char* outcome; // "": either (a wrong swipe may dodge the other way round)
    };
    const Case cases[] = {
        {"quick and without slips: as good as the autopilot", 0.0, 0.0, 0.05, "won"},
        {"every swipe too short to count: the car never leaves the middle lane", 1.0, 0.0, 0.3, "lost"},
        {"every swipe the wrong way", 0.0, 1.0, 0.3, ""},
    };
    MissionRunSettings untouched;
    untouched.pilot.drives = false;
    const MissionResult still = play(1, 1, untouched);
    ASSERT_EQ(still.outcome, "lost");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MissionRunSettings s;
        s.pilot.novice.on = true;
        s.pilot.novice.missChance = c.miss;
        s.pilot.novice.wrongChance = c.wrong;
        s.pilot.novice.reactionMin = s.pilot.novice.reactionMax = c.reaction;
        const MissionResult r = play(1, 1, s);
        if (*c.outcome) {
            EXPECT_EQ(r.outcome, c.outcome);
        }
        EXPECT_GT(r.swipes, 0);
        EXPECT_EQ(r.missedSwipes, c.miss > 0 ? r.swipes : 0);
        EXPECT_EQ(r.wrongSwipes, c.wrong > 0 ? r.swipes : 0);
        if (std::string(c.outcome) == "won") {
            EXPECT_EQ(r.stars, 3);
        }
        if (c.miss > 0) {
            EXPECT_FLOAT_EQ(r.lostAt, still.lostAt) << "lost where the untouched car is";
        }
    }
}

TEST_F(MissionPlayers, ANovicePlaysTheSameFromTheSameSeed) {
    MissionRunSettings s;
    s.pilot.novice.on = true;
    s.pilot.seed = 12;
    const MissionResult a = play(2, 3, s);
    const MissionResult b = play(2, 3, s);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.swipes, b.swipes);
    EXPECT_EQ(a.outcome, b.outcome);
}

} // namespace
