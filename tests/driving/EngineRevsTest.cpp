#include "DrivingWorld.h"

#include "driving/EngineRevs.h"
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

namespace laneway_test {
namespace {

// The high-revs loop of the driving scene, mixed over the cruise loop.
class EngineRevsSound : public DrivingWorld {
protected:
    void SetUp() override {
        DrivingWorld::SetUp();
        startDrive(1, 1, false);
        revs = component<EngineRevs>("Player/PlayerCar/EngineRevsSound");
        ASSERT_NE(revs, nullptr);
        loop = revs->get<lw::AudioSource>();
        cruise = revs->engine.get();
        ASSERT_NE(cruise, nullptr);
        ASSERT_EQ(cruise->object().name(), "EngineSound");
    }
    EngineRevs* revs = nullptr;
    lw::AudioSource* loop = nullptr;
    lw::AudioSource* cruise = nullptr;
};

TEST_F(EngineRevsSound, QuietAtCruiseFullOnABoostAndSilencedWithTheEngine) {
    steerable();
    gm->GameStart();
    seconds(1.0);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_NEAR(loop->volume, 0.0f, 1e-3f) << "cruising: the cruise loop alone";
    EXPECT_NEAR(cruise->pitch, 1.0f, 1e-3f);

    gm->_carSpeed = revs->cruiseSpeed + revs->fullSpeed; // a boost on top of cruising
    frame();
    EXPECT_GT(loop->volume, 0.0f);
    EXPECT_LT(loop->volume, cruise->volume) << "it rises over a moment, not at once";
    gm->_carSpeed = revs->cruiseSpeed + revs->fullSpeed;
    seconds(1.5);
    EXPECT_NEAR(loop->volume, cruise->volume * revs->level, 0.02f);
    EXPECT_NEAR(cruise->pitch, 1.0f + revs->pitchRise, 0.02f) << "the engine winds up with the boost";
    EXPECT_FLOAT_EQ(loop->pitch, cruise->pitch);

    gm->GameFail(); // the manager turns the engine down; the revs follow at once
    frame();
    EXPECT_EQ(cruise->volume, 0.0f);
    EXPECT_EQ(loop->volume, 0.0f);
}

TEST_F(EngineRevsSound, TheIntroAndAFlightOutsideARunStayAtCruise) {
    // Before the start gate the status is not `started`: a fast car or one in
    // the air (the body starts in `flying`) does not rev.
    gm->_carSpeed = 400.0f;
    car->_state = CarState::flying;
    seconds(1.0);
    EXPECT_EQ(revs->target(), 0.0f);
    EXPECT_NEAR(loop->volume, 0.0f, 1e-3f);
    // In a run, the air revs the engine.
    gm->GameStart();
    gm->_carSpeed = revs->cruiseSpeed;
    car->_state = CarState::flying;
    EXPECT_FLOAT_EQ(revs->target(), revs->airRevs);
}

} // namespace
} // namespace laneway_test
