// The car's contacts with track objects, and the small track components
// (ramp, turning piece, board), on the driving scene's own car.
#include "platform/input/Haptics.h"
#include "driving/DrivingWorld.h"

#include "driving/BackGroundCars.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

class Contacts : public DrivingWorld {
protected:
    void begin(int theme) {
        if (!AudioManager::_manager) addSoundHolder();
        startDrive(theme, 1, false);
    }
    // A bare trigger volume with a tag and a name, right on the car: it is met in the next frame.
    lw::Object* marker(const std::string& tag, const std::string& name) {
        lw::Object* o = world->createObject(name);
        o->setTag(tag);
        o->transform().setPosition(body->transform().position());
        auto* box = o->add<lw::BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(3.0f);
        return o;
    }
    // A standing traffic car placed so that only the given volume touches the car.
    BackGroundCars* trafficTouching(const char* volume) {
        const glm::vec3 at = body->transform().position();
        // Rear: straight ahead in the lane. Side: beside the car toward +x, a little behind.
        const glm::vec3 place = std::string(volume) == "BackSide" ? at + glm::vec3(0, 0, 3.5f) : at + glm::vec3(2, 0, -1);
        lw::Object* t = spawn("driving/TrafficCar", place);
        auto* traffic = t->get<BackGroundCars>();
        traffic->speed = 0.0f;
        return traffic;
    }
    lw::Object* effect(const std::string& name) const { return carCollider->find(name); }

    struct Scores {
        int current, jump, boost, hitCars, back;
    };
    Scores scores() const { return {gm->currentScore, gm->jumpScore, gm->boostScore, gm->hitCars, gm->hitBackofCars}; }
};

TEST_F(Contacts, EachKindOfTrackObjectScoresAndActsOnce) {
    struct Case {
        const char* tag;
        const char* name;
        const char* logLine;
        Scores delta;
        float speedAfter;  // < 0: unchanged
        float fuelDelta;
        bool colliderOff;
        const char* sound;
    };
    const Case cases[] = {
        {"Jumper", "Ramp", "JumpheareJumperRamp", {400, 400, 0, 0, 0}, -1, 0, true, nullptr},
        {"Untagged", "Boost", "BoostUntaggedBoost", {200, 0, 200, 0, 0}, 250, 100, true, "boost"},
        {"EndTrigger", "Gate", "EndTriggerEndTriggerGate", {0, 0, 0, 0, 0}, -1, 0, true, nullptr},
        {"StartTrigger", "Gate", "StartTriggerStartTriggerGate", {0, 0, 0, 0, 0}, -1, 0, true, nullptr},
        {"JumperParticle", "Top", "JumperParticleJumperParticleTop", {0, 0, 0, 0, 0}, -1, 0, true, "jump"},
        // The first kind in the table wins, whether it matched by tag or by name.
        {"Jumper", "Boost", "JumpheareJumperBoost", {400, 400, 0, 0, 0}, -1, 0, true, nullptr},
        {"Side", "Boost", "BoostSideBoost", {200, 0, 200, 0, 0}, 250, 100, true, "boost"},
        {"Untagged", "Nothing", nullptr, {0, 0, 0, 0, 0}, -1, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " / " + c.name);
        begin(1);
        const Scores before = scores();
        const float fuel = car->boostValue;
        const int sounds = c.sound ? oneShots(c.sound) : 0;
        lw::LogCapture log;
        lw::Object* o = marker(c.tag, c.name);
        frame();
        if (c.logLine) {
            EXPECT_TRUE(log.contains(std::string("[car] ") + c.logLine + "\n")) << log.text();
        } else {
            EXPECT_FALSE(log.contains("[car]")) << log.text();
        }
        const Scores after = scores();
        EXPECT_EQ(after.current - before.current, c.delta.current);
        EXPECT_EQ(after.jump - before.jump, c.delta.jump);
        EXPECT_EQ(after.boost - before.boost, c.delta.boost);
        EXPECT_NEAR(gm->_carSpeed, c.speedAfter >= 0 ? c.speedAfter : 150.0f, 0.1f);
        EXPECT_NEAR(car->boostValue - fuel, c.fuelDelta, 0.5f); // less this frame's burn
        if (c.sound) {
            EXPECT_EQ(oneShots(c.sound), sounds + 1) << c.sound;
        }
        // Boosts are gone at the end of the frame; every other handled kind only switches off.
        const bool boost = std::string(c.logLine ? c.logLine : "").rfind("Boost", 0) == 0;
        if (boost) {
            EXPECT_EQ(find(c.name), nullptr);
        } else {
            ASSERT_NE(find(c.name), nullptr);
            EXPECT_EQ(!colliderOn(o), c.colliderOff);
        }
        // Driving on through it changes nothing more.
        log.clear();
        frames(3);
        EXPECT_FALSE(log.contains("[car]"));
    }
}

TEST_F(Contacts, EffectsAppearWhereTheyBelong) {
    begin(1);
    lw::Object* boost = marker("Boost", "Boost");
    boost->transform().translate({1, 0, 1});
    const glm::vec3 boostAt = boost->transform().position();
    const glm::vec3 carAt = carCollider->transform().position();
    frame();
    lw::Object* collect = effect("Collect");
    ASSERT_NE(collect, nullptr) << "the pick-up glitter rides with the car";
    EXPECT_NEAR(glm::distance(collect->transform().localPosition(), boostAt + glm::vec3(0, 2, 0) - carAt), 0.0f, 1e-3f)
        << "made 2 above the pick-up";
    marker("JumperParticle", "Top");
    frame();
    lw::Object* dust = effect("JumpDust");
    ASSERT_NE(dust, nullptr);
    EXPECT_NEAR(glm::distance(dust->transform().localPosition(), glm::vec3(0, 2, 5)), 0.0f, 1e-3f);
}

TEST_F(Contacts, AnObstacleEndsTheRunInSlowMotion) {
    begin(1);
    seconds(1.0);
    lw::Object* block = ahead("driving/Obstacle", 1.0f);
    const int pulses = lw::Haptics::pulseCount();
    frame();
    EXPECT_FLOAT_EQ(world->timeScale(), 0.2f);
    EXPECT_EQ(lw::Haptics::pulseCount(), pulses + 1) << "one vibration at the crash";
    EXPECT_EQ(gm->_status, gameStatus::failed);
    EXPECT_FLOAT_EQ(gm->_carSpeed, 0.0f);
    EXPECT_TRUE(active("Player/IntroCams/CrashView"));
    EXPECT_TRUE(colliderOn(block)) << "obstacles stay live";
    lw::Object* blast = find("Blast");
    ASSERT_NE(blast, nullptr) << "a top-level object";
    EXPECT_EQ(blast->parent(), nullptr);
    const glm::vec3 carAt = body->transform().position();
    EXPECT_NEAR(glm::distance(blast->transform().position(), carAt + glm::vec3(0, 0, 1)), 0.0f, 0.01f);
    // The fail page 0.5 s of game time later: 2.5 s of real time.
    seconds(2.4);
    EXPECT_FALSE(active("Hud/MissionFail"));
    EXPECT_FLOAT_EQ(world->timeScale(), 0.2f);
    seconds(0.15);
    EXPECT_TRUE(active("Hud/MissionFail"));
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    EXPECT_EQ(body->transform().position(), carAt) << "the crashed car stays";
}

TEST_F(Contacts, ARearHitKnocksTheTrafficCarAndSetsTheSpeedTo100) {
    begin(1);
    car->boostValue = 100.0f;
    car->BoostToTheCar(); // 250: a rear hit slows a fast car too
    BackGroundCars* traffic = trafficTouching("BackSide");
    lw::LogCapture log;
    frame();
    EXPECT_TRUE(log.contains("[car] BackSideBackSideBackSide")) << log.text();
    EXPECT_NEAR(gm->_carSpeed, 100.0f + dt, 1e-3f) << "set to 100, and the moving root starts bringing it back";
    EXPECT_EQ(gm->hitBackofCars, 1);
    EXPECT_EQ(gm->hitCars, 0);
    EXPECT_EQ(gm->currentScore, 0) << "scores only in the destruction theme";
    EXPECT_TRUE(traffic->wasHit());
    EXPECT_NEAR(traffic->speed, 250.0f - 500.0f * dt, 0.5f) << "the traffic car took the car's speed and brakes from now on";
    for (const char* v : {"LeftSide", "RightSide", "BackSide"}) EXPECT_FALSE(colliderOn(traffic->object().find(v))) << v;
    EXPECT_NE(effect("HitSparkRight"), nullptr);
    EXPECT_EQ(oneShots("backHit"), 1);
    EXPECT_TRUE(handler->hitSomething);
}

TEST_F(Contacts, ASideHitCountsButLeavesTheSpeed) {
    begin(1);
    BackGroundCars* traffic = trafficTouching("Side");
    lw::LogCapture log;
    frame();
    EXPECT_TRUE(log.contains("[car] SideSideLeftSide")) << log.text();
    EXPECT_EQ(gm->hitCars, 1);
    EXPECT_EQ(gm->hitBackofCars, 0);
    EXPECT_NEAR(gm->_carSpeed, 150.0f, 0.01f);
    EXPECT_TRUE(traffic->wasHit());
    EXPECT_NE(effect("HitSparkLeft"), nullptr) << "the traffic car lies toward +x";
    EXPECT_EQ(oneShots("sideHit"), 1);
}

TEST_F(Contacts, TheCoolDownAfterAHitLasts03sOfGameTime) {
    begin(3);
    world->setTimeScale(0.2f); // a tutorial slow motion: 0.3 s last 1.5 s
    trafficTouching("BackSide");
    frame();
    ASSERT_TRUE(handler->hitSomething);
    ASSERT_EQ(gm->hitBackofCars, 1);
    // A second traffic car met 1.4 s of real time later is only logged.
    seconds(1.4);
    EXPECT_TRUE(handler->hitSomething);
    lw::LogCapture log;
    BackGroundCars* second = trafficTouching("BackSide");
    frame();
    EXPECT_TRUE(log.contains("[car] BackSide")) << log.text();
    EXPECT_EQ(gm->hitBackofCars, 1);
    EXPECT_EQ(gm->currentScore, 200);
    EXPECT_FALSE(second->wasHit());
    EXPECT_TRUE(colliderOn(second->object().find("BackSide")));
    seconds(0.1);
    EXPECT_FALSE(handler->hitSomething) << "1.5 s of real time after the first hit";
}

TEST_F(Contacts, TheDestructionThemeScoresEveryHit) {
    begin(3);
    trafficTouching("BackSide");
    frame();
    EXPECT_EQ(gm->currentScore, 200);
    EXPECT_EQ(gm->boostScore, 200);
    EXPECT_NEAR(gm->_carSpeed, 100.0f, 0.05f) << "and a rear hit still slows the car";
    seconds(0.35);
    trafficTouching("Side");
    frame();
    EXPECT_EQ(gm->currentScore, 400);
    EXPECT_EQ(gm->boostScore, 400);
    EXPECT_EQ(gm->hitCars, 1);
    EXPECT_EQ(gm->hitBackofCars, 1);
}

TEST_F(Contacts, InTheGetawayThemeTheThirdRearHitFailsTheMission) {
    begin(2);
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        trafficTouching("Side"); // side hits never fail
        frame();
        seconds(0.35);
        trafficTouching("BackSide");
        frame();
        EXPECT_EQ(gm->hitBackofCars, hit);
        EXPECT_EQ(gm->_status == gameStatus::failed, hit >= 3);
        seconds(0.35);
    }
    EXPECT_EQ(gm->hitCars, 4);
    EXPECT_EQ(gm->currentScore, 0);
}

TEST_F(Contacts, TheStartAndEndGatesStartAndWinTheRun) {
    begin(1);
    ahead("driving/StartTrigger", 2.0f);
    frame();
    EXPECT_EQ(gm->_status, gameStatus::started);
    EXPECT_EQ(car->_state, CarState::normal);
    ahead("driving/EndTrigger", 2.0f);
    frame();
    seconds(1.9);
    EXPECT_EQ(gm->_status, gameStatus::started) << "the car drives on for 2 s";
    seconds(0.2);
    EXPECT_EQ(gm->_status, gameStatus::completed);
    EXPECT_EQ(S::theme1CompletedLevels, 1);
}

// A slow phone gives frames of up to a third of a second: 50 units at cruise.
// The gates and the tutorial volumes are deep enough that a car crossing one
// in a single such frame still lands inside it.
TEST_F(Contacts, GatesAndPromptsAreNotMissedInTheLongestFrame) {
    for (const char* gate : {"driving/StartTrigger", "driving/EndTrigger", "driving_screens/TutorialVolume"}) {
        SCOPED_TRACE(gate);
        begin(1);
        lw::Object* g = ahead(gate, 20.0f);
        lw::LogCapture log;
        frame(1.0f / 3.0f);
        frame(1.0f / 3.0f);
        const bool seen = log.contains("[car] StartTrigger") || log.contains("[car] EndTrigger") ||
                          log.contains("[tutorial] prompt");
        EXPECT_TRUE(seen) << log.text();
        world->destroy(g);
        frame();
    }
}

// Ramps and boost pads are only a few units deep: a frame that long carries
// the car right across one. The car is followed along its whole move, so it
// still takes the ramp or the boost, once. (A frame's move is met by the next
// frame's physics step, as every move is.)
TEST_F(Contacts, RampsAndBoostPadsAreNotMissedInTheLongestFrame) {
    for (const char* pad : {"driving/Ramp", "driving/Boost"}) {
        SCOPED_TRACE(pad);
        const bool ramp = std::string(pad) == "driving/Ramp";
        begin(1);
        steerable();
        const Scores before = scores();
        const lw::Handle o = ahead(pad, 25.0f)->handle();
        const float from = carZ();
        frame(1.0f / 3.0f);
        ASSERT_GT(carZ() - from, 40.0f) << "the car went past the whole pad in one frame";
        frame(1.0f / 3.0f);
        lw::Object* left = world->resolve(o); // a boost pad is taken away
        EXPECT_TRUE(!left || !colliderOn(left)) << "used up";
        const Scores after = scores();
        EXPECT_EQ(after.jump - before.jump, ramp ? 400 : 0);
        EXPECT_EQ(after.boost - before.boost, ramp ? 0 : 200);
        if (ramp) {
            EXPECT_EQ(car->_state, CarState::flying);
        } else {
            EXPECT_GT(gm->_carSpeed, 200.0f) << "boosted";
        }
        frame(1.0f / 3.0f);
        EXPECT_EQ(scores().current, after.current) << "and only once";
        if (lw::Object* still = world->resolve(o)) world->destroy(still);
        frame();
    }
}

TEST_F(Contacts, ARampLaunchesOnlyThePlayerAndOnlyOnce) {
    begin(1);
    lw::Object* ramp = ahead("driving/Ramp", 8.0f, 7.0f);
    // A traffic car driving onto it does not use it up.
    lw::Object* traffic = spawn("driving/TrafficCar", ramp->transform().position() - glm::vec3(0, 0, 4));
    traffic->get<BackGroundCars>()->speed = 0.0f;
    frames(2);
    EXPECT_TRUE(colliderOn(ramp));
    // The car drives onto it.
    steerable();
    ramp->transform().setPosition(body->transform().position() + glm::vec3(0, 0, 3));
    frame();
    EXPECT_FALSE(colliderOn(ramp));
    EXPECT_EQ(car->_state, CarState::flying);
    EXPECT_EQ(gm->jumpScore, 400) << "scored once, though both the ramp and the car react";
    seconds(0.3);
    EXPECT_GT(body->transform().localPosition().y, 5.0f);
}

TEST_F(Contacts, ATurningPieceTakesTheCarOntoItsHeading) {
    begin(1);
    lw::Object* piece = ahead("driving/TurnPiece", 2.0f);
    piece->find("Heading")->transform().setLocalEulerAngles({0, 30, 0});
    frame();
    ASSERT_EQ(root->parent(), piece->find("Heading")) << "its first child";
    EXPECT_EQ(piece->childCount(), 2) << "plus the empty child it made itself";
    const glm::vec3 start = root->transform().position();
    seconds(2.0);
    EXPECT_NEAR(lw::deltaAngle(root->transform().eulerAngles().y, 30.0f), 0.0f, 0.5f);
    EXPECT_NEAR(root->transform().localPosition().x, 0.0f, 0.01f) << "on the piece's centre line";
    const glm::vec3 step = root->transform().position() - start;
    EXPECT_GT(step.x, 50.0f) << "driving along the new heading";
}

TEST_F(Contacts, BoardsAreKnockedAwayByAnythingAndGoneThreeSecondsLater) {
    begin(1);
    // Knocked by a traffic car.
    lw::Object* traffic = spawn("driving/TrafficCar", {7, 0, 500});
    traffic->get<BackGroundCars>()->speed = 0.0f;
    lw::Object* board = spawn("driving/Board", {7, 0, 501});
    frame();
    EXPECT_FALSE(colliderOn(board));
    auto* knocked = board->get<lw::Rigidbody>();
    ASSERT_NE(knocked, nullptr);
    const glm::vec3 v = knocked->velocity();
    EXPECT_GE(std::abs(v.x), 10.0f);
    EXPECT_LE(std::abs(v.x), 49.0f);
    EXPECT_GE(v.y, 9.0f);
    EXPECT_GE(v.z, 10.0f);
    seconds(2.9);
    EXPECT_NE(find("Board"), nullptr);
    seconds(0.15);
    EXPECT_EQ(find("Board"), nullptr);
    // And the side of the push is drawn with 24 chances in 40 for +x.
    int right = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        lw::Object* b = spawn("driving/Board", {7, 0, 501});
        frame();
        right += b->get<lw::Rigidbody>()->velocity().x > 0 ? 1 : 0;
        world->destroy(b);
    }
    EXPECT_NEAR(double(right) / n, 0.6, 0.08);
}

} // namespace
} // namespace laneway_test
