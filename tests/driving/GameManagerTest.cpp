// The mission manager on the game's driving scene, driven through the frame loop.
#include "progress/GameWorld.h"

#include "cameras/CameraFollow.h"
#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "platform/gui/ScreenImage.h"
#include "driving/LevelsManager.h"
#include "driving/MoveObject.h"
#include "driving/PoliceCar.h"
#include "driving_screens/UiElementsManager.h"
#include "platform/gui/UILabel.h"
#include "platform/tween/Tween.h"
#include "ui/MoveUIBase.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

// Each case writes the mission into the static progress record, loads the driving scene and steps
// the world to chosen moments around the manager's timed steps. It then compares status, pages,
// sounds, money and stored preferences with what that moment should give. The fixture keeps the
// manager, the car and the time of the first frame, so checks can be placed relative to the start
// of the drive. The record is static and outlives a scene load, so cases that start several drives
// set again the values they depend on.
class Mission : public GameWorld {
protected:
    // Starts a drive the way the garage leaves the record.
    void startMission(int theme, int level, int car, const char* tutoShown) {
        // The record has to be complete before the scene loads, because the manager picks the
        // intro camera, the car body and the tutorial volumes from it by the end of its first
        // frame.
        S::selectedThemeNumber = theme;
        S::selectedLevelNumber = level;
        S::selectedCartoShow = car;
        S::tutoShown = tutoShown;
        world->setTimeScale(1.0f); // as the loading screen leaves it (a won drive before ends in slow motion)
        loadScene();
        gm = GameManager::_manager;
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(&gm->object(), find("GameManager")) << "the manager object holds the static reference";
        step(); // first frame
        // Taken after the first frame, so runUntil() counts from there; each new drive in a loop
        // gets its own zero.
        start = now();
        car_ = CarController::_carControl;
        ASSERT_NE(car_, nullptr);
    }
    // The driving scene with its level builder switched off: these cases are
    // about the mission manager alone, so any mission number will do and the
    // car stays where the scene puts it.
    void loadScene() {
        // No frame runs between the load and the switch-off, so the builder is already disabled
        // when the first frame comes. The manager's static reference is set by the load itself,
        // which lets a case change its fields before that frame.
        load("GameScene1");
        component<LevelsManager>("GameManager")->setEnabled(false);
    }
    // Runs only the remainder: after runUntil(3.95), runUntil(4.05) adds about 0.1 s. Times must
    // rise within a drive. now() is game time while runFor() counts real time, so the two agree
    // only at time scale 1.
    void runUntil(double sinceStart) { runFor(sinceStart - (now() - start)); }
    CarState carState() const { return car_->_state; }

    // Belongs to the current scene only. startMission() fetches it anew, and a case that calls
    // loadScene() directly must set it before use.
    GameManager* gm = nullptr;
    CarController* car_ = nullptr;
    double start = 0;
};

TEST_F(Mission, IntroCameraOfTheThemeRunsFourSecondsThenTheCarIsFreedTwoSecondsLater) {
    // Indexed by theme - 1. The third path has no rig in it because that camera is a top-level
    // object after the first frame.
    const char* cams[] = {"Player/IntroCams/Intro1", "Player/IntroCams/Intro2", "Intro3"};
    for (int theme = 1; theme <= 3; ++theme) {
        SCOPED_TRACE(theme);
        startMission(theme, 2, 1, "true");
        EXPECT_EQ(int(gm->_camAnims), theme - 1);
        EXPECT_EQ(gm->_status, gameStatus::paused);
        EXPECT_EQ(carState(), CarState::animating);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(active(cams[other]), other == theme - 1) << cams[other];
        // Each timed step is bracketed by 0.05 s on both sides: 3.95 and 4.05 for the end of the
        // intro, 5.95 and 6.05 for freeing the car.
        runUntil(3.95);
        EXPECT_TRUE(active(cams[theme - 1])) << "still flying at 3.95 s";
        runUntil(4.05);
        for (const char* cam : cams) EXPECT_FALSE(active(cam)) << cam;
        EXPECT_EQ(carState(), CarState::animating);
        // Boost effects still on when the car is freed are switched off then.
        car_->boostValue = 500.0f;
        find("Player/PlayerCar/LeftBoost")->setActive(true);
        find("Player/PlayerCar/RightBoost")->setActive(true);
        runUntil(5.95);
        EXPECT_EQ(carState(), CarState::animating);
        // Still burning just before 6 s, which ties the switch-off to the freeing step and not to
        // the end of the intro.
        EXPECT_TRUE(active("Player/PlayerCar/LeftBoost"));
        runUntil(6.05);
        EXPECT_EQ(carState(), CarState::normal);
        EXPECT_FALSE(active("Player/PlayerCar/LeftBoost"));
        EXPECT_FALSE(active("Player/PlayerCar/RightBoost"));
    }
}

TEST_F(Mission, ThemeThreeCameraLeavesItsRigKeepingItsPlace) {
    S::selectedThemeNumber = 3;
    loadScene();
    // Read before the first frame, while the camera can still be found under its rig; the step
    // below takes it out, so the second lookup uses the bare name.
    const glm::vec3 placed = find("IntroRig3/Intro3")->transform().position();
    step();
    lw::Object* cam = find("Intro3");
    ASSERT_NE(cam, nullptr) << "a top-level object now";
    EXPECT_EQ(cam->parent(), nullptr);
    EXPECT_NEAR(glm::distance(cam->transform().position(), placed), 0.0f, 1e-4f);
}

TEST_F(Mission, TutorialFlagIsReadAtTheFirstFrameAndAgainWhenTheCarIsFreed) {
    struct Case {
        const char* atStart;
        const char* atFiveSeconds;
        bool volumes;  // tutorial volumes shown
        bool freed;    // car normal at 6 s
    };
    // The first text decides the volumes and the second decides the freeing. The second row shows
    // the volumes yet frees the car, and the third does the reverse, so neither read can stand in
    // for the other.
    const Case cases[] = {
        {"false", "false", true, false},
        {"false", "true", true, true}, // the level builder marks it shown during the first drive
        {"true", "false", false, false},
        {"", "", true, false},         // any text but "true" counts as not shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atStart) + " -> " + c.atFiveSeconds);
        startMission(1, 1, 1, c.atStart);
        EXPECT_EQ(find("Levels/Stunts/Level1/TutorialVolumes")->activeSelf(), c.volumes); // the level itself is not built here
        runUntil(5.0);
        // Changed at 5 s, after the first read and before the second one at 6 s.
        S::tutoShown = c.atFiveSeconds;
        runUntil(6.1);
        EXPECT_EQ(carState() == CarState::normal, c.freed);
    }
}

TEST_F(Mission, ThemeOutsideOneToThreeHasNoIntroAndWaitsForTheStartTrigger) {
    startMission(0, 1, 1, "true");
    for (const char* cam : {"Player/IntroCams/Intro1", "Player/IntroCams/Intro2", "IntroRig3/Intro3"}) EXPECT_FALSE(active(cam));
    // One second past the moment at which themes 1 to 3 free the car, so only GameStart() below
    // can release it.
    runUntil(7.0);
    EXPECT_EQ(carState(), CarState::animating);
    gm->GameStart();
    EXPECT_EQ(gm->_status, gameStatus::started);
    EXPECT_EQ(carState(), CarState::normal);
}

TEST_F(Mission, FirstFrameSetsCountersCarBodyObjectiveAndMusic) {
    addSoundHolder();
    S::selectedThemeNumber = 2;
    S::selectedLevelNumber = 3;
    S::selectedCartoShow = 4;
    loadScene();
    gm = GameManager::_manager;
    // Leftover values planted between load and first frame separate the counters the manager
    // resets (jumpScore, hitCars) from those it must leave alone (currentScore, targetScore).
    gm->currentScore = 700;
    gm->jumpScore = 400;
    gm->hitCars = 2;
    gm->targetScore = 9;
    step();
    EXPECT_EQ(gm->missionScore, 4000);
    EXPECT_EQ(gm->jumpScore, 0);
    EXPECT_EQ(gm->hitCars, 0);
    EXPECT_EQ(gm->currentScore, 700) << "the running score starts at its scene value";
    EXPECT_EQ(gm->targetScore, 9) << "the level builder's value";
    for (int car = 1; car <= 5; ++car)
        EXPECT_EQ(active("Player/PlayerCar/Car" + std::to_string(car)), car == 4) << car;
    EXPECT_FALSE(active("Hud/PlayArea/ObjectiveTitle")) << "the police theme has no objective";
    EXPECT_EQ(gm->_cameraFollow->get<CameraFollow>(), component<CameraFollow>("MainCamera"));
    EXPECT_EQ(gm->_uimanager->get<UiElementsManager>(), component<UiElementsManager>("GameManager"));
    // The holder's own source now plays the driving music.
    auto* music = AudioManager::_manager->get<lw::AudioSource>();
    EXPECT_EQ(music->clip, "drivingMusic");
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Mission, ACarNumberOutsideOneToFiveShowsNoBodyInsteadOfCrashing) {
    // Opened before the drive starts, since the message is logged while the drive is being set up.
    lw::LogCapture log;
    startMission(1, 1, 0, "true");
    for (int car = 1; car <= 5; ++car) EXPECT_FALSE(active("Player/PlayerCar/Car" + std::to_string(car)));
    EXPECT_TRUE(log.contains("no car body for car number 0"));
}

TEST_F(Mission, FailureSlowsToAStopAndOpensTheFailPageHalfASecondOfGameTimeLater) {
    addSoundHolder();
    startMission(1, 1, 1, "true");
    runUntil(8.0);
    // The moving root would pull the speed back to cruise: the roll-out alone is watched here.
    component<MoveObject>("Player")->setEnabled(false);
    // The bonuses come to 800 + 600 = 1400. Added to the 1000 already owned they give the 2400
    // expected below, with no mission reward in it.
    gm->jumpScore = 800;
    gm->boostScore = 600;
    S::totalGameScore = 1000;
    auto* engine = component<lw::AudioSource>("Player/PlayerCar/EngineSound");
    const float speed = gm->_carSpeed;
    world->setTimeScale(0.2f); // the crash slow motion
    gm->GameFail();
    EXPECT_EQ(gm->_status, gameStatus::failed);
    EXPECT_EQ(carState(), CarState::animating);
    EXPECT_FLOAT_EQ(engine->volume, 0.0f);
    step();
    EXPECT_EQ(oneShots("missionFail"), 1);
    runFor(2.4); // 0.48 s of game time
    EXPECT_FALSE(active("Hud/MissionFail"));
    // The extra dt is the single step() before the 2.4 s run. At time scale 0.2 the loss is about
    // 5 * 0.2 * 2.4 = 2.4.
    EXPECT_NEAR(gm->_carSpeed, speed - 5.0f * 0.2f * float(2.4 + dt), 0.05f) << "rolls out at 5 per second";
    // 0.15 s of real time adds 0.03 s of game time, taking the total from 0.48 s to just over the
    // 0.5 s delay.
    runFor(0.15);
    EXPECT_TRUE(active("Hud/MissionFail"));
    EXPECT_FALSE(active("Hud/PlayArea"));
    EXPECT_FALSE(active("Player/IntroCams/CrashView"));
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(component<lw::AudioSource>("Levels/GetAway/PoliceSiren")->volume, 0.2f);
    // The roll-out alone would have taken off only about 2.5 by now; the fail step itself sets the
    // speed to zero.
    EXPECT_FLOAT_EQ(gm->_carSpeed, 0.0f);
    EXPECT_GT(lw::Tween::count(find("TopBar")), 0) << "the top bar slides in";
    EXPECT_FLOAT_EQ(component<MoveUIBase>("TopBar")->delay, 0.0f);
    // The fail page paid the bonuses only.
    EXPECT_EQ(S::totalGameScore, 2400);
    EXPECT_EQ(lw::Prefs::getInt("TotalMoney"), 2400);
    EXPECT_EQ(component<lw::UILabel>("Hud/MissionFail/Total")->text, "1400");
    EXPECT_EQ(component<lw::UILabel>("Hud/MissionFail/Reward")->text, "0");
}

TEST_F(Mission, EveryFailureReportSchedulesItsOwnFailStepButPaysOnce) {
    addSoundHolder();
    startMission(2, 1, 1, "true");
    gm->boostScore = 200;
    gm->GameFail();
    runFor(0.2);
    gm->GameFail(); // a later back hit of the police theme
    // The two fail steps fall due 0.5 s and 0.7 s after the first report, so this run to 1.2 s
    // covers both.
    runFor(1.0);
    EXPECT_EQ(oneShots("missionFail"), 2);
    EXPECT_TRUE(active("Hud/MissionFail"));
    EXPECT_EQ(S::totalGameScore, 200) << "the page already shown does not pay again";
}

TEST_F(Mission, PauseStopsTimeAndResumeAlwaysReturnsToNormalSpeed) {
    startMission(1, 1, 1, "true");
    // A finger tap on a screen button, found by its path.
    auto touchTap = [&](const std::string& path) {
        const lw::Rect r = component<lw::ScreenImage>(path)->screenRect();
        const glm::vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release need a frame each, at the same point, to count as a tap. The list is
        // emptied afterwards so that later frames carry no touch.
        input.touches = {lw::Touch{0, lw::TouchPhase::Began, at, {}}};
        step();
        input.touches = {lw::Touch{0, lw::TouchPhase::Ended, at, {}}};
        step();
        input.touches.clear();
    };
    runFor(1.0); // the pause button has slid in
    // A speed other than 1 before the pause tells a return to normal speed from a return to the
    // earlier one.
    world->setTimeScale(0.2f);
    touchTap("Hud/PlayArea/resume"); // the HUD's pause button
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(active("Hud/MissionPause"));
    EXPECT_FALSE(active("Hud/PlayArea"));
    const double frozen = now();
    // Frames go on running here with time scale 0; only the game clock stands still.
    runFor(1.0);
    EXPECT_DOUBLE_EQ(now(), frozen) << "no game time passes while paused";
    touchTap("Hud/MissionPause/resume");
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f) << "not back to the slow motion";
    EXPECT_FALSE(active("Hud/MissionPause"));
    EXPECT_TRUE(active("Hud/PlayArea"));
}

TEST_F(Mission, WinStepTwoSecondsAfterTheEndTriggerRecordsTheMission) {
    addSoundHolder();
    startMission(1, 1, 1, "true");
    // With the level builder off, this hand-made police car gives the win step something to stop;
    // stopCar is checked on it below.
    lw::Object* police = world->createObject("Police");
    police->add<PoliceCar>();
    runUntil(7.0);
    gm->GameStart();
    gm->boostScore = 400;
    gm->jumpScore = 1200;
    S::unlockedStarsTheme1 = {0, 0, 0, 0, 0};
    gm->GameCompleted();
    // The win step is due at 2 s: this stops at 1.9 s, and the next run passes it at 2.05 s.
    runFor(1.9);
    EXPECT_EQ(gm->_status, gameStatus::started) << "the car drives on during the wait";
    EXPECT_EQ(carState(), CarState::normal);
    EXPECT_FALSE(active("Hud/MissionComplete"));
    runFor(0.15);
    EXPECT_EQ(gm->_status, gameStatus::completed);
    EXPECT_EQ(carState(), CarState::animating);
    EXPECT_FLOAT_EQ(gm->_carSpeed, 0.0f);
    EXPECT_TRUE(active("Hud/MissionComplete"));
    EXPECT_FALSE(active("Hud/PlayArea"));
    EXPECT_TRUE(gm->levelWinCamera->activeInScene()) << "the end camera (it leaves the moving root once it shows)";
    EXPECT_TRUE(active("Player/IntroCams/WinView")) << "switched off and on again";
    EXPECT_FLOAT_EQ(component<lw::AudioSource>("Player/PlayerCar/EngineSound")->volume, 0.0f);
    EXPECT_TRUE(police->get<PoliceCar>()->stopCar);
    step();
    EXPECT_EQ(oneShots("missionComplete"), 1);
    // Results: 2000 reward + 1600 bonuses, stars 1 and 2 of 3.
    EXPECT_EQ(gm->totalScore, 3600);
    EXPECT_EQ(S::totalGameScore, 3600);
    // One star count per mission, each followed by an underscore, so the text also ends in one.
    // Mission 1 fills the first place.
    EXPECT_EQ(lw::Prefs::getString("UnlockedTheme1Stars"), "2_0_0_0_0_");
    EXPECT_EQ(S::theme1CompletedLevels, 1);
    EXPECT_EQ(lw::Prefs::getInt("Theme1UnlockedLevels"), 1);
}

TEST_F(Mission, WinRaisesTheThemesCompletedMissionsUpToFour) {
    struct Case {
        int theme, level, before;
        int after;
        bool written;
    };
    // The count jumps to the mission number instead of rising by one: mission 3 with 1 completed
    // gives 3. Mission 5 with 4 completed is written but held at 4. A mission at or below the
    // count writes nothing, nor does theme 0.
    const Case cases[] = {
        {1, 3, 1, 3, true}, {2, 5, 4, 4, true}, {3, 1, 0, 1, true},
        {1, 2, 2, 2, false}, {3, 2, 3, 3, false}, {0, 2, 0, 0, false},
    };
    const char* keys[] = {"Theme1UnlockedLevels", "Theme2UnlockedLevels", "Theme3UnlockedLevels"};
    int* counters[] = {&S::theme1CompletedLevels, &S::theme2CompletedLevels, &S::theme3CompletedLevels};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + "/" + std::to_string(c.level));
        // All three themes start from the same count and marker, so a win credited to the wrong
        // theme shows up as well.
        for (int t = 0; t < 3; ++t) {
            *counters[t] = c.before;
            lw::Prefs::setInt(keys[t], 99); // tells a write from none
        }
        startMission(c.theme, c.level, 1, "true");
        gm->GameCompleted();
        runFor(2.1);
        for (int t = 0; t < 3; ++t) {
            const bool selected = t == c.theme - 1;
            EXPECT_EQ(*counters[t], selected ? c.after : c.before) << keys[t];
            EXPECT_EQ(lw::Prefs::getInt(keys[t]), selected && c.written ? c.after : 99) << keys[t];
        }
    }
}

TEST_F(Mission, AMissionEndsOnce) {
    // A failure in the 2 s before the win step: the fail page stays, nothing is won.
    {
        SCOPED_TRACE("fail after the end trigger");
        addSoundHolder();
        startMission(1, 1, 1, "true");
        gm->boostScore = 4000;
        gm->GameCompleted();
        runFor(1.0);
        gm->GameFail();
        // The failure came at 1 s, so its page is due at 1.5 s and the win step at 2 s. Running to
        // 2.5 s passes both.
        runFor(1.5);
        EXPECT_EQ(gm->_status, gameStatus::failed);
        EXPECT_TRUE(active("Hud/MissionFail"));
        EXPECT_FALSE(active("Hud/MissionComplete"));
        EXPECT_FALSE(active("Player/LevelWinCamera"));
        EXPECT_EQ(oneShots("missionComplete"), 0);
        EXPECT_EQ(S::totalGameScore, 4000) << "paid once, by the fail page";
        EXPECT_EQ(S::stuntLevelStars, 0);
        EXPECT_EQ(S::theme1CompletedLevels, 0);
        EXPECT_FALSE(lw::Prefs::hasKey("Theme1UnlockedLevels"));
    }
    // A failure report after the win step changes nothing.
    {
        SCOPED_TRACE("fail after the win step");
        startMission(1, 1, 1, "true");
        gm->GameCompleted();
        runFor(2.1);
        // The money from the drive above is still in the record and this win adds its own, so the
        // later check compares with a reading and not a fixed sum.
        const int money = S::totalGameScore;
        const int failSounds = oneShots("missionFail");
        world->setTimeScale(0.2f);
        gm->GameFail();
        runFor(1.0);
        EXPECT_EQ(gm->_status, gameStatus::completed);
        EXPECT_FALSE(active("Hud/MissionFail"));
        EXPECT_EQ(oneShots("missionFail"), failSounds);
        EXPECT_FLOAT_EQ(world->timeScale(), 0.2f) << "no fail step ran";
        EXPECT_EQ(S::totalGameScore, money);
    }
}

TEST_F(Mission, WaysOutGoThroughTheLoadingScreen) {
    struct Case {
        const char* operation;
        const char* placement;
        const char* target;
        bool retry;
    };
    const Case cases[] = {
        {"Next", "levelcomplete", "Garage", false},
        {"Home", "levelfail", "Menu", false},
        {"Retry", "levelfail", "Garage", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Static values survive the scene change, so they are cleared each round to show which way
        // out writes them. Only Retry should leave mission 4 and theme 3 behind.
        S::reloadClicked = false;
        S::tempSelectedLevel = S::tempSelectedTheme = 0;
        startMission(3, 4, 1, "true");
        lw::LogCapture log;
        find("GameManager")->sendMessage(c.operation);
        // The scene change has happened by the end of this frame, and gm must not be used after
        // it. The Loading scene is up, while levelname holds the scene to open next.
        step();
        EXPECT_TRUE(log.contains(std::string("[ads] placement ") + c.placement)) << log.text();
        EXPECT_EQ(world->sceneName(), "Loading");
        EXPECT_EQ(Loading::levelname, c.target);
        EXPECT_EQ(GameManager::_manager, nullptr) << "cleared with its scene";
        EXPECT_EQ(S::reloadClicked, c.retry);
        EXPECT_EQ(S::tempSelectedLevel, c.retry ? 4 : 0);
        EXPECT_EQ(S::tempSelectedTheme, c.retry ? 3 : 0);
    }
}

} // namespace
} // namespace laneway_test
