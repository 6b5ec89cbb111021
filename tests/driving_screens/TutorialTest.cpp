// The tutorial prompts of the first drive, on the game's own driving scene:
// the slow motion, the freeze, the prompted swipe that frees the game, and
// the swipes that do not.
#include "driving/DrivingWorld.h"

#include "art/Lanes.h"

#include "driving_screens/TutoManager.h"
#include "driving_screens/Tutorials.h"
#include "platform/gui/ScreenImage.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

// Prompts are opened by calling a volume's trigger directly instead of driving the car there, so
// each test decides the moment a prompt begins and can count time from it.
class Tutorial : public DrivingWorld {
protected:
    // The first drive ever: theme 1, mission 1, the tutorial not shown yet.
    void firstDrive() {
        // These values and the "false" flag must be in place before the load, since the scene
        // decides at its start whether to offer the tutorial. The drive then turns the flag to
        // "true", so every call has to set it back.
        S::selectedThemeNumber = 1;
        S::selectedLevelNumber = 1;
        S::selectedCartoShow = 1;
        S::tutoShown = "false";
        load("GameScene1");
        frame();
        // Each load brings a new scene, so the manager, car, tutorial and collider are fetched
        // again on every call; pointers from an earlier drive must not be used.
        gm = GameManager::_manager;
        car = CarController::_carControl;
        tuto = TutoManager::_tutoManager;
        ASSERT_NE(car, nullptr);
        ASSERT_NE(tuto, nullptr);
        carCollider = find("Player/PlayerCar/CarCollider");
        seconds(7.0); // past the intro and the start gate: the car is steerable by then
    }
    // The car drives into the volume `name` of the first level.
    void enter(const std::string& name) {
        Tutorials* volume = component<Tutorials>("Levels/Stunts/Level1/TutorialVolumes/" + name);
        ASSERT_NE(volume, nullptr) << name;
        // The volume has to receive the player's own collider, as it ignores others.
        volume->onTriggerEnter(*carCollider->get<lw::Collider>());
    }
    // Any other letter does nothing, so a mistyped case would show up as a prompt that stays open.
    void swipeBy(char direction) {
        if (direction == 'L') swipeLeft();
        if (direction == 'R') swipeRight();
        if (direction == 'U') swipeUp();
    }
    bool handShown() const { return tuto->handImage()->enabled(); }
    glm::vec3 handAt() const { return find("Hud/Tutorial/Hand")->transform().position(); }

    TutoManager* tuto = nullptr;
};

TEST_F(Tutorial, TheVolumesAreOnTheTrackOfTheFirstDriveOnly) {
    firstDrive();
    EXPECT_TRUE(active("Levels/Stunts/Level1/TutorialVolumes/SwipeLeft"));
    EXPECT_EQ(S::tutoShown, "true") << "the next drive has none";
    // The second load leaves tutoShown as the first drive set it. The level itself stays active,
    // which shows that only its volumes were switched off.
    load("GameScene1");
    frame();
    EXPECT_FALSE(active("Levels/Stunts/Level1/TutorialVolumes"));
    EXPECT_TRUE(active("Levels/Stunts/Level1"));
}

// The freeze comes 0.2 s of game time after entry, and at time scale 0.2 that is 1.0 s of real
// time. The waits fall on both sides of it: 0.9 * 0.2 = 0.18 is too early, 1.05 * 0.2 = 0.21 is
// past it.
TEST_F(Tutorial, APromptSlowsTheGameFreezesItAndThePromptedSwipeFreesIt) {
    firstDrive();
    const glm::vec3 rest = handAt();
    EXPECT_FALSE(handShown());
    enter("SwipeLeft");
    EXPECT_EQ(world->timeScale(), 0.2f);
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(car->tutoLeftisPlaying);
    // The car must accept steering while the prompt is open, or the swipe that answers it would be
    // lost.
    EXPECT_EQ(car->_state, CarState::normal);
    EXPECT_TRUE(active("Hud/Tutorial/Left"));
    EXPECT_FALSE(active("Hud/Tutorial/Right"));

    seconds(0.9); // 0.18 s of game time: still the slow motion
    EXPECT_EQ(world->timeScale(), 0.2f);
    seconds(0.15);
    ASSERT_EQ(world->timeScale(), 0.0f) << "frozen 0.2 s of game time after the car drove in";

    // The hand shows the swipe while the game stands still: it runs left of its rest place.
    const float x0 = handAt().x;
    // These frames pass at time scale 0, so the hand's movement has to run on real time; on game
    // time it would stand still just when the player needs it.
    frames(10);
    EXPECT_LT(handAt().x, x0);
    EXPECT_GE(handAt().x, rest.x - 0.2f);
    EXPECT_FLOAT_EQ(handAt().y, rest.y);

    // Swipes that were not asked for change nothing.
    swipeRight();
    swipeUp();
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(handShown());
    // The target is still the middle lane: a refused swipe must not be kept and carried out after
    // the freeze.
    EXPECT_EQ(car->targetPos().x, 0.0f);

    swipeLeft();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(active("Hud/Tutorial/Left"));
    EXPECT_EQ(car->targetPos().x, Lanes::centers[0]);
    EXPECT_EQ(car->_state, CarState::animating) << "no steering until the next prompt";
    EXPECT_FALSE(car->tutoLeftisPlaying);
    frames(30);
    EXPECT_EQ(handAt(), rest) << "back at rest, no tween left";
    // With the prompt answered, the car ignores steering again, so its target stays on the left
    // lane.
    swipeRight();
    EXPECT_EQ(car->targetPos().x, Lanes::centers[0]);
}

TEST_F(Tutorial, EachPromptWantsItsOwnSwipe) {
    struct Case {
        const char* volume;
        char wrong; // 'L', 'R' or 'U'
        char right;
        glm::vec2 handMoves; // direction of the hand's travel
    };
    const Case cases[] = {
        {"SwipeRight", 'L', 'R', {1, 0}},
        {"SwipeRight", 'U', 'R', {1, 0}},
        {"SwipeUp", 'L', 'U', {0, 1}},
        {"SwipeUp", 'R', 'U', {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        // Every case starts a whole new drive, so the prompt, the hand and the lane are not left
        // over from the case before.
        firstDrive();
        const glm::vec3 rest = handAt();
        enter(c.volume);
        seconds(1.1);
        ASSERT_EQ(world->timeScale(), 0.0f);
        frames(20);
        const glm::vec3 moved = handAt() - rest;
        // The dot product measures travel along the expected direction only. For SwipeUp with {0,
        // 1} it is just moved.y, so a hand going down or sideways fails.
        EXPECT_GT(moved.x * c.handMoves.x + moved.y * c.handMoves.y, 0.01f);
        swipeBy(c.wrong);
        EXPECT_EQ(world->timeScale(), 0.0f);
        EXPECT_TRUE(handShown());
        swipeBy(c.right);
        EXPECT_EQ(world->timeScale(), 1.0f);
        EXPECT_FALSE(handShown());
        EXPECT_FALSE(car->tutoRightisPlaying || car->tutoJumpisPlaying);
    }
}

TEST_F(Tutorial, ASwipeDuringTheSlowMotionAvoidsTheFreeze) {
    firstDrive();
    enter("SwipeUp");
    // 0.3 s at time scale 0.2 is only 0.06 s of game time, well before the freeze at 0.2 s.
    seconds(0.3);
    swipeUp();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_TRUE(car->upSwiped);
    // The swipe has put the game back to normal speed, so 1.5 s here is also 1.5 s of game time. A
    // freeze check still waiting from the prompt would run in it and must find the prompt
    // answered.
    seconds(1.5); // past the freeze check
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(handShown());
}

// Back sets a frozen game running again without answering the prompt. The hand and the car's flag
// therefore stay until the right swipe arrives, which must still close the prompt.
TEST_F(Tutorial, TheBackKeyEndsAFreezeButLeavesThePromptOpen) {
    firstDrive();
    enter("SwipeLeft");
    seconds(1.1);
    ASSERT_EQ(world->timeScale(), 0.0f);
    builder.keyDown(lw::Key::Escape);
    frame();
    builder.keyUp(lw::Key::Escape);
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(car->tutoLeftisPlaying);
    swipeLeft();
    EXPECT_FALSE(handShown());
}

TEST_F(Tutorial, ATapPromptEndsOnTheNextTapAnywhere) {
    firstDrive();
    Tutorials* volume = component<Tutorials>("Levels/Stunts/Level1/TutorialVolumes/SwipeLeft");
    // The type is changed before the trigger is called, because the prompt is chosen on entry.
    volume->_type = TutoTypes::click;
    builder.touchDown(0, {100, 100}); // a finger already down before the prompt
    frame();
    enter("SwipeLeft");
    // A tap is no steering swipe, so none of the car's three prompt flags may be set.
    EXPECT_FALSE(car->tutoLeftisPlaying || car->tutoRightisPlaying || car->tutoJumpisPlaying);
    EXPECT_TRUE(active("Hud/Tutorial/Tap"));
    seconds(1.1);
    ASSERT_EQ(world->timeScale(), 0.0f);
    frames(20);
    // At rest the hand's scale is 0 and the tap animation takes it below that, so the sign shows
    // that it runs; the check at the end expects exactly 0 again.
    EXPECT_LT(find("Hud/Tutorial/Hand")->transform().localScale().x, 0.0f) << "the hand taps";
    builder.touchUp(0, {100, 100});
    frame();
    EXPECT_TRUE(handShown()) << "lifting the earlier finger is no tap";
    // The new touch is far from the first one, which shows that the place of the tap does not
    // matter.
    builder.touchDown(0, {700, 200});
    frame();
    builder.touchUp(0, {700, 200});
    frame();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(handShown());
    EXPECT_FALSE(active("Hud/Tutorial/Tap"));
    EXPECT_EQ(find("Hud/Tutorial/Hand")->transform().localScale().x, 0.0f);
}

TEST_F(Tutorial, OnlyThePlayersCarOpensAPrompt) {
    firstDrive();
    Tutorials* volume = component<Tutorials>("Levels/Stunts/Level1/TutorialVolumes/SwipeLeft");
    lw::Object* other = find("Levels/Stunts/Level1/Ramp1");
    ASSERT_NE(other, nullptr);
    // Without a collider on the ramp the next call would have nothing valid to pass.
    ASSERT_NE(other->get<lw::Collider>(), nullptr);
    volume->onTriggerEnter(*other->get<lw::Collider>());
    // A prompt would slow the game at once and freeze it after 1.0 s, so 1.5 s covers both
    // effects.
    seconds(1.5);
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(handShown());
}

} // namespace
} // namespace laneway_test
