// The ghost in whole drives of the driving scene, in this process: a won
// mission leaves its run behind, the next drive races it without being
// touched by it, the setting and a damaged store leave it out, and a
// challenge puts the friend's run and score on the daily road.
#include "driving/GhostCar.h"
#include "driving/GhostRun.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Content.h"
#include "platform/core/Dump.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/StaticFields.h"
#include "platform/gui/UILabel.h"
#include "platform/input/InputTimeline.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/ChallengeLink.h"
#include "progress/GhostStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace {

class GhostDrives : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = lw::Content::open(LANEWAY_CONTENT_DIR, &error_);
        ASSERT_TRUE(content_) << error_;
        lw::ClipLibrary::shared().loadAll(*content_);
        timeline_ = lw::InputTimeline::load(std::string(LANEWAY_TEST_DIR) + "/app/replays/stunts1.json", &error_);
        ASSERT_TRUE(timeline_) << error_;
        before_ = lw::StaticFields::dump();
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        ChallengeLink::pending().reset();
    }
    void TearDown() override {
        session_.reset();
        lw::Prefs::install(nullptr);
        lw::StaticFields::restore(before_);
        ChallengeLink::pending().reset();
        ChallengeLink::active().reset();
    }

    // The recorded mission drive (a win), from its recorded start state.
    void startReplay() {
        session_.reset(); // the scene's process-wide pointers go with the old world first
        // A timeline is read once: each drive gets its own copy.
        timeline_ = lw::InputTimeline::load(std::string(LANEWAY_TEST_DIR) + "/app/replays/stunts1.json", &error_);
        ASSERT_TRUE(timeline_) << error_;
        const lw::TimelineRun& run = timeline_->run();
        lw::StaticFields::restore(nlohmann::json::parse(run.statics, nullptr, false));
        lw::SessionSettings s;
        s.scene = run.scene;
        s.seed = run.seed.value_or(1);
        s.assignments = run.assignments;
        int code = 0;
        session_ = lw::HeadlessSession::start(*content_, s, &error_, &code);
        ASSERT_TRUE(session_) << error_;
        session_->setTimeline(&*timeline_);
    }
    void startScene(std::vector<std::string> assignments) {
        session_.reset();
        lw::StaticFields::restore(before_);
        lw::SessionSettings s;
        s.scene = "GameScene1";
        s.assignments = std::move(assignments);
        int code = 0;
        session_ = lw::HeadlessSession::start(*content_, s, &error_, &code);
        ASSERT_TRUE(session_) << error_;
    }
    void step(uint64_t frames) {
        for (uint64_t f = 0; f < frames; ++f) session_->step(timeline_->run().dt);
    }
    lw::World& world() { return session_->world(); }
    // The world's dump without the ghost's objects: what the ghost must not change.
    std::string hashWithoutGhost() {
        nlohmann::json dump = lw::dumpWorld(world());
        auto& objects = dump["objects"];
        for (auto it = objects.begin(); it != objects.end();) {
            const std::string path = (*it)["path"];
            it = path == "Ghost" || path.starts_with("Ghost/") ? objects.erase(it) : std::next(it);
        }
        return lw::stateHashOfDump(dump);
    }

    std::unique_ptr<lw::Content> content_;
    std::optional<lw::InputTimeline> timeline_;
    std::unique_ptr<lw::HeadlessSession> session_;
    nlohmann::json before_;
    std::string error_;
};

TEST_F(GhostDrives, AWonMissionIsRacedAgainAndTheGhostTouchesNothing) {
    const uint64_t frames = timeline_->run().frames;
    startReplay();
    step(frames);
    EXPECT_FALSE(world().find("Ghost")) << "the first drive had no best run to race";
    const std::string firstHash = lw::stateHash(world());
    const auto stored = GhostStore::load("Ghost_1_1");
    ASSERT_TRUE(stored) << "the won mission keeps its run";
    EXPECT_GT(stored->score, 0);
    EXPECT_NEAR(stored->track.duration(), double(frames) * timeline_->run().dt, 1.0);
    const std::string storedText = lw::Prefs::getString("Ghost_1_1");
    // The second drive starts from a store that holds the ghost alone, so
    // that the rest of it (the score sums) starts where the first did.
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    lw::Prefs::setString("Ghost_1_1", storedText);

    // The same drive again, with its own best run beside it: the ghost is
    // where the car is at every moment, and the drive ends in the same state.
    startReplay();
    step(1);
    lw::Object* ghost = world().find("Ghost");
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(ghost->getAllInChildren<lw::Collider>(true).empty()) << "the ghost must have nothing to collide with";
    lw::Object* car = world().find("Player/PlayerCar");
    ASSERT_TRUE(car);
    double farthest = 0.0;
    const float startZ = ghost->transform().position().z;
    for (uint64_t f = 1; f < frames; f += 1) {
        step(1);
        if (ghost->get<GhostCar>()->ended) break;
        const glm::vec3 d = ghost->transform().position() - car->transform().position();
        farthest = std::max(farthest, double(glm::length(d)));
        // At a sample's own moment (every sixth frame at 60 Hz from the first) only the centimetre steps remain.
        if (f % 6 == 0) {
            EXPECT_LT(glm::length(d), 0.03f) << "frame " << f;
        }
    }
    // Between samples the ghost goes straight: at a boost's kick (50 to 100
    // per second) that cuts the corner by up to a metre and a half.
    EXPECT_LT(farthest, 1.5) << "the ghost left the path it recorded";
    EXPECT_GT(std::abs(ghost->transform().position().z - startZ), 100.0f) << "the ghost stood still";
    step(frames > session_->frames() ? frames - session_->frames() : 0);
    EXPECT_EQ(hashWithoutGhost(), firstHash);
    // An equal score is no new best: the stored run stays as it was.
    EXPECT_EQ(lw::Prefs::getString("Ghost_1_1"), storedText);
}

TEST_F(GhostDrives, NoGhostWhenSwitchedOffOrDamaged) {
    GhostTrack track;
    for (int i = 0; i < 50; ++i) track.add({0, 0, -4210.0f + float(i), 0, 0, 0});
    const std::vector<std::string> mission = {"selectedThemeNumber=1", "selectedLevelNumber=1", "selectedCartoShow=1",
                                              "tutoShown=\"true\""};
    GhostStore::save("Ghost_1_1", {-1, 100, track});
    startScene(mission);
    step(3);
    EXPECT_TRUE(world().find("Ghost")) << "a stored best run is raced";

    GhostStore::setShown(false);
    startScene(mission);
    step(3);
    EXPECT_FALSE(world().find("Ghost"));

    GhostStore::setShown(true);
    lw::Prefs::setString("Ghost_1_1", "100.AQoBAQEBAQEB"); // a checksum that does not match
    lw::LogCapture log;
    startScene(mission);
    step(3);
    EXPECT_FALSE(world().find("Ghost"));
    EXPECT_TRUE(log.contains("damaged"));
}

TEST_F(GhostDrives, AChallengeBringsTheFriendsRunAndScoreToThatDaysRoad) {
    GhostTrack track;
    for (int i = 0; i < 600; ++i) track.add({float(i % 3) * 7.0f - 7.0f, 0, float(i) * 4.0f, 0, 0, 0});
    const std::vector<std::string> daily = {"selectedRoad=daily", "dailyDay=20813", "selectedCartoShow=1",
                                            "tutoShown=\"true\""};
    // A challenge of another day waits for its own road.
    ChallengeLink::pending() = ChallengeLink::Challenge{20812, 777, track};
    startScene(daily);
    step(3);
    EXPECT_FALSE(world().find("Hud/PlayArea/ToBeat"));
    EXPECT_TRUE(ChallengeLink::pending());

    ChallengeLink::pending() = ChallengeLink::Challenge{20813, 777, track};
    startScene(daily);
    step(3);
    EXPECT_FALSE(ChallengeLink::pending()) << "the waiting challenge is this drive's now";
    ASSERT_TRUE(world().find("Ghost"));
    lw::Object* toBeat = world().find("Hud/PlayArea/ToBeat");
    ASSERT_TRUE(toBeat);
    EXPECT_EQ(toBeat->get<lw::UILabel>()->text, "TO BEAT: 777");
    step(60);
    EXPECT_NEAR(world().find("Ghost")->transform().position().z, GhostRun::time() * 40.0, 4.5)
        << "the ghost follows the friend's track on the drive's clock";

    // A retry races the friend again; a mission ends the challenge.
    startScene(daily);
    step(3);
    EXPECT_TRUE(world().find("Hud/PlayArea/ToBeat"));
    startScene({"selectedThemeNumber=1", "selectedLevelNumber=1", "selectedCartoShow=1", "tutoShown=\"true\""});
    step(3);
    EXPECT_FALSE(ChallengeLink::active());
    startScene(daily);
    step(3);
    EXPECT_FALSE(world().find("Hud/PlayArea/ToBeat"));
}

} // namespace

#include "driving/EndlessRun.h"
#include "driving_screens/ChallengeShare.h"

namespace {

TEST_F(GhostDrives, ADailyRunEndsInALinkThatBringsItBack) {
    startScene({"selectedRoad=daily", "dailyDay=20813", "selectedCartoShow=1", "tutoShown=\"true\""});
    // Nobody steers: the run ends at the first obstacle in the car's lane.
    for (int f = 0; f < 60 * 300 && !(EndlessRun::_run && EndlessRun::_run->finished); ++f) step(1);
    ASSERT_TRUE(EndlessRun::_run && EndlessRun::_run->finished) << "the daily run did not end";
    const int score = EndlessRun::_run->score;
    EXPECT_EQ(GhostStore::load(GhostStore::dailyKey)->day, 20813) << "a day's first run is its best";

    lw::LogCapture log;
    ASSERT_TRUE(ChallengeShare::Share(world()));
    step(2);
    const auto* share = world().find("Hud/EndlessResults/ChallengeFriend")->get<ChallengeShare>();
    ASSERT_TRUE(share);
    // Off the page there is no share sheet: the link goes to the log, and the page says so.
    EXPECT_TRUE(share->link.starts_with("laneway:#c=")) << share->link.substr(0, 40);
    EXPECT_TRUE(log.contains(share->link));
    ASSERT_TRUE(share->note);
    EXPECT_EQ(share->note->text, "LINK WRITTEN TO THE LOG");
    const auto parsed = ChallengeLink::parse(share->link, 20813);
    ASSERT_TRUE(parsed.challenge);
    EXPECT_EQ(parsed.challenge->day, 20813);
    EXPECT_EQ(parsed.challenge->score, score);
    EXPECT_EQ(parsed.challenge->track, GhostRun::recorded());
}

} // namespace
