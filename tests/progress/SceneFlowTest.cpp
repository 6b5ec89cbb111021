// Start-up, the loading screen and the menu's plain buttons, on the game's own scenes.
#include "GameWorld.h"

#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "progress/Loading.h"
#include "progress/Menubtns.h"

namespace laneway_test {
namespace {

using SceneFlow = GameWorld;

TEST_F(SceneFlow, StartupOpensTheMenuOneSecondAfterItsFirstFrame) {
    // The first scene of the build list is the one the game starts in; the check below expects it
    // to be "Startup".
    load(world->content()->buildList().front());
    step(); // first frame
    // The second is counted from the end of the first frame, not from the load.
    const double firstFrame = now();
    // The two runs close in on the change from both sides: at 0.97 s the start-up scene still
    // stands, and at 1.02 s the menu has replaced it.
    runFor(0.97);
    EXPECT_EQ(world->sceneName(), "Startup");
    // Read while the start-up scene is still showing, so the mark has to be written before the
    // menu opens.
    EXPECT_EQ(lw::Prefs::getInt("isFirstTime"), 1);
    runFor(0.05);
    EXPECT_EQ(world->sceneName(), "Menu");
    EXPECT_GE(now() - firstFrame, 1.0);
    // The start-up component came along, and only one of it.
    ASSERT_NE(GameConfigs::mee, nullptr);
    EXPECT_EQ(&GameConfigs::mee->object(), find("GameConfigs"));
    EXPECT_TRUE(find("GameConfigs")->persistent());
}

// The static reference must not outlive its object, whether that is destroyed alone or goes with
// the world. Loading the start-up scene again in between shows that a cleared reference is filled
// anew.
TEST_F(SceneFlow, TheStartUpReferenceGoesWithItsObject) {
    load(world->content()->buildList().front());
    step();
    ASSERT_NE(GameConfigs::mee, nullptr);
    world->destroy(find("GameConfigs"));
    step();
    EXPECT_EQ(GameConfigs::mee, nullptr);
    load(world->content()->buildList().front());
    step();
    ASSERT_NE(GameConfigs::mee, nullptr);
    // From here on only the static reference may be read, since the world is gone.
    world.reset(); // the end of the run takes the kept object too
    EXPECT_EQ(GameConfigs::mee, nullptr);
}

TEST_F(SceneFlow, StartupKeepsAnExistingFirstTimeMark) {
    // Any value other than the 1 that start-up writes would do: had it been written again, 7 would
    // be lost.
    lw::Prefs::setInt("isFirstTime", 7);
    load("Startup");
    step();
    EXPECT_EQ(lw::Prefs::getInt("isFirstTime"), 7);
}

TEST_F(SceneFlow, LoadingScreenLastsAtLeastThreeSecondsAndRunsAfterAPause) {
    for (const char* target : {"Garage", "Menu", "GameScene1"}) {
        SCOPED_TRACE(target);
        load("Garage");
        step();
        // If the scale stayed at 0, a wait counted in game time would never end, so the loading
        // screen has to set it back to 1 in its first frame.
        world->setTimeScale(0.0f); // left from a paused scene
        // Open only asks for the change. The scene is still the old one when it returns, and the
        // loading screen is there after the next step.
        Loading::Open(target);
        EXPECT_EQ(world->sceneName(), "Garage") << "the change waits for the end of the frame";
        step();
        ASSERT_EQ(world->sceneName(), "Loading");
        const double shown = now();
        step(); // the loading screen's first frame
        EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
        // Together with the next run this brackets the three seconds: nothing may change at 2.95
        // s, and the target must be open 0.1 s later.
        runFor(2.95);
        EXPECT_EQ(world->sceneName(), "Loading");
        runFor(0.1);
        EXPECT_EQ(world->sceneName(), target);
        EXPECT_GE(now() - shown, 3.0);
        EXPECT_EQ(Loading::levelname, target) << "the target name stays";
    }
}

TEST_F(SceneFlow, LoadingScreenFallsBackToTheMenuForANameOutsideTheBuild) {
    for (const char* target : {"Nowhere", "", "Sample"}) {
        SCOPED_TRACE(target);
        // Made inside the loop and before Open, so each name is judged by its own messages alone.
        lw::LogCapture log;
        load("Garage");
        Loading::Open(target);
        step();
        // Just past the three seconds the loading screen lasts; the fallback scene is checked only
        // then.
        runFor(3.1);
        EXPECT_EQ(world->sceneName(), "Menu");
        EXPECT_TRUE(log.contains(std::string("[progress] error: loading screen: \"") + target +
                                 "\" is no scene of the build; opening \"Menu\""))
            << log.text();
    }
}

TEST_F(SceneFlow, LoadingTextTypesOneCharacterEveryFifthOfASecondThenCyclesDots) {
    // The loading scene starts its line with "Loading", seven characters.
    load("Loading");
    step();
    const double start = now();
    auto* line = component<lw::ScreenText>("LoadingText");
    ASSERT_NE(line, nullptr);
    struct Sample {
        double at;
        const char* text;
    };
    // Changes fall on multiples of 0.2 s, so each sample sits midway between two and a frame more
    // or less does not matter. The first letter shows from 0, the second from 0.2, the seventh
    // from 1.2; one dot replaces the word at 1.4. Three dots last from 1.8 to 2.0 and then it is
    // one again, which gives "." at 2.1, "..." at 2.5 and "." at 2.7.
    const Sample samples[] = {{0.1, "L"},   {0.3, "Lo"}, {0.5, "Loa"}, {1.3, "Loading"}, {1.5, "."},
                              {1.7, ".."},  {1.9, "..."}, {2.1, "."}, {2.5, "..."}, {2.7, "."}};
    for (const Sample& s : samples) {
        // Runs only the time still missing since the start, so the rounding of each run to whole
        // frames does not add up over ten samples.
        runFor(s.at - (now() - start));
        EXPECT_EQ(line->text, s.text) << "at " << s.at << " s";
    }
}

TEST_F(SceneFlow, AnEmptyLoadingTextGoesStraightToTheDots) {
    lw::Object* o = world->createObject("Line");
    auto* text = o->add<lw::ScreenText>();
    auto* loading = o->add<Loading>();
    // Set by hand because no scene data fills it here, and before the message, which writes into
    // this text.
    loading->_loadingText = text;
    text->text = "old";
    // The first dot has to be there as soon as the message returns, with no frame in between; the
    // 0.21 s below then passes a single step of 0.2 s.
    o->sendMessage("SetText", "");
    EXPECT_EQ(text->text, ".");
    runFor(0.21);
    EXPECT_EQ(text->text, "..");
}

TEST_F(SceneFlow, LoadingCarDrivesToTwoThirdsOfTheScreenInTwoSeconds) {
    input.screenWidth = 1080;
    input.screenHeight = 1920;
    load("Loading");
    auto* car = component<lw::ScreenImage>("Car");
    auto* skid = component<lw::ScreenImage>("SkidMark");
    // Read before the first frame, while it is still the width from the scene; the animation
    // changes it afterwards.
    const float fullSkid = skid->pixelInset.width;
    step();
    EXPECT_FLOAT_EQ(LoadingMovement::screenWidtForCar, 1080.0f);
    EXPECT_FALSE(skid->enabled()) << "the skid mark shows once the animation starts";
    runFor(0.12);
    EXPECT_TRUE(skid->enabled());
    EXPECT_FLOAT_EQ(car->pixelInset.x, 50.0f) << "the car starts at 50 pixels";
    // Half of the 720-pixel goal is 360. Half way between 50 and 720 would be 385, well outside
    // the tolerance, so the travel is measured from 0 and not from the starting 50. The 6 pixels
    // allowed are what the car covers in a sixtieth of a second.
    runFor(0.88); // 1 s after the first frame: half way
    EXPECT_NEAR(car->pixelInset.x, 360.0f, 6.0f);
    EXPECT_NEAR(skid->pixelInset.width, fullSkid * 0.5f, fullSkid * 0.01f);
    // This ends at 2.05 s, past the end of the drive, so the exact 720, two thirds of 1080, shows
    // that the car stops there and does not overshoot.
    runFor(1.05);
    EXPECT_FLOAT_EQ(car->pixelInset.x, 720.0f);
    EXPECT_FLOAT_EQ(skid->pixelInset.width, fullSkid);
    runFor(0.5);
    EXPECT_FLOAT_EQ(car->pixelInset.x, 720.0f) << "then it stays";
}

TEST_F(SceneFlow, MenuButtonsGoThroughTheLoadingScreen) {
    struct Case {
        const char* operation;
        const char* log;
        const char* target; // empty: no scene change
    };
    const Case cases[] = {
        {"Play", "[ads] placement menu", "Garage"},
        {"Home", "", "Menu"},
        {"More", "[progress] More...", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The name is static and survives from one case to the next. The marker shows whether this
        // case asked for a scene at all.
        Loading::levelname = "unchanged";
        load("Menu");
        step();
        lw::LogCapture log;
        find("MenuButtons")->sendMessage(c.operation);
        // A scene change waits for the end of the frame, so the scene can only be checked after a
        // step.
        step();
        EXPECT_TRUE(log.contains(c.log)) << log.text();
        // An empty text begins with its terminating zero, which reads as false: the cases without
        // a scene change take the other branch.
        if (*c.target) {
            EXPECT_EQ(world->sceneName(), "Loading");
            EXPECT_EQ(Loading::levelname, c.target);
        } else {
            EXPECT_EQ(world->sceneName(), "Menu");
            EXPECT_EQ(Loading::levelname, "unchanged");
            EXPECT_TRUE(log.contains("[ads] more games"));
        }
    }
}

TEST_F(SceneFlow, TappingPlayInTheMenuReachesTheGarageAndLoadsProgressThere) {
    load("Menu");
    runFor(2.5); // the buttons have come in
    // A finger on the screen button "MenuPlay": down in one frame, up in the next.
    const glm::vec2 play{400, 1280 * 0.33f};
    input.touches = {lw::Touch{0, lw::TouchPhase::Began, play, {}}};
    step();
    // The same finger number as the press, so the two touches belong together as one tap.
    input.touches = {lw::Touch{0, lw::TouchPhase::Ended, play, {}}};
    step();
    // Emptied so that the long run below does not see the finger lift again.
    input.touches.clear();
    EXPECT_EQ(world->sceneName(), "Loading");
    // The garage's loader reads what changed in the store meanwhile.
    lw::Prefs::setInt("TotalMoney", 4200);
    // The store was changed after the tap, while the loading screen was showing, so 4200 can only
    // appear if the garage reads the store when it opens.
    runFor(3.1);
    ASSERT_EQ(world->sceneName(), "Garage");
    EXPECT_EQ(StaticVariables::totalGameScore, 4200);
}

} // namespace
} // namespace laneway_test
