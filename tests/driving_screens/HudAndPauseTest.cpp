// The HUD read-outs of the driving scene, the back-key pause and the pause
// page's buttons, on the game's own driving scene.
#include "driving/DrivingWorld.h"

#include "driving_screens/UiElementsManager.h"
#include "driving_screens/pausemenu.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/gui/UILabel.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

class Hud : public DrivingWorld {
protected:
    std::string label(const std::string& path) const {
        const lw::UILabel* l = component<lw::UILabel>(path);
        return l ? l->text : "<missing " + path + ">";
    }
    std::string screenText(const std::string& path) const {
        const lw::ScreenText* t = component<lw::ScreenText>(path);
        return t ? t->text : "<missing " + path + ">";
    }
    // A finger down and up on the middle of a screen button.
    void tapButton(const std::string& path) {
        const lw::ScreenImage* image = component<lw::ScreenImage>(path);
        ASSERT_NE(image, nullptr) << path;
        const glm::vec2 c = image->screenRect().center();
        builder.touchDown(0, c);
        frame();
        builder.touchUp(0, c);
        frame();
    }
    void back() {
        builder.keyDown(lw::Key::Escape);
        frame();
        builder.keyUp(lw::Key::Escape);
    }
};

TEST_F(Hud, ReadOutsOfEachThemeAreWrittenEveryFrame) {
    struct Case {
        int theme;
        int jumpScore, hitCars, hitBackofCars, targetScore;
        const char* objective;
        bool getawayCaption; // "HITS LEFT" over the column instead of "OBJECTIVE"
    };
    const Case cases[] = {
        {1, 1200, 0, 0, 5, "3 / 5", false},
        {1, 1100, 0, 0, 5, "2 / 5", false}, // whole ramps only
        {3, 0, 2, 1, 10, "3 / 10", false},
        {2, 1200, 2, 1, 10, "2", true}, // the getaway: rear-end hits left before the third
        {2, 0, 0, 0, 10, "3", true},
        {2, 0, 0, 4, 10, "0", true}, // never below none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        S::totalGameScore = 12345;
        S::totalGameGold = -2;
        startDrive(c.theme);
        gm->jumpScore = c.jumpScore;
        gm->hitCars = c.hitCars;
        gm->hitBackofCars = c.hitBackofCars;
        gm->targetScore = c.targetScore;
        gm->currentScore = 2600;
        component<lw::UILabel>("Hud/PlayArea/Distance")->setText("stale");
        frame();
        EXPECT_EQ(label("Hud/PlayArea/Objective"), c.objective);
        EXPECT_EQ(active("Hud/PlayArea/GetawayTitle"), c.getawayCaption);
        EXPECT_EQ(active("Hud/PlayArea/ObjectiveTitle"), !c.getawayCaption);
        EXPECT_EQ(label("Hud/PlayArea/Score"), "2600");
        // The figures' shadows carry the same text, late in the same frame.
        for (const char* figure : {"Objective", "Score", "Speed"})
            EXPECT_EQ(label(std::string("Hud/PlayArea/") + figure + "Shadow"),
                      label(std::string("Hud/PlayArea/") + figure))
                << figure;
        EXPECT_EQ(label("Hud/PlayArea/Speed"), "150");
        EXPECT_EQ(label("Hud/PlayArea/Distance"), "");
        EXPECT_EQ(screenText("TopBar/Money"), "12345");
        EXPECT_EQ(screenText("TopBar/Gold"), "-2");
    }
}

TEST_F(Hud, SpeedIsCutTowardZero) {
    struct Case {
        float speed;
        int shown;
    };
    const Case cases[] = {{99.9f, 99}, {-0.5f, 0}, {-7.9f, -7}, {250.0f, 250}, {std::nanf(""), 0},
                          {1e12f, 2147483647}, {-1e12f, -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(UiElementsManager::SpeedReadout(c.speed), c.shown) << c.speed;
}

TEST_F(Hud, ThePagesAreHiddenOnTheFirstFrameAndTheReadOutsGoOnWhilePaused) {
    startDrive(1);
    for (const char* page : {"Hud/MissionPause", "Hud/MissionFail", "Hud/MissionComplete"}) EXPECT_FALSE(active(page)) << page;
    EXPECT_TRUE(active("Hud/PlayArea"));
    gm->OnGamePause();
    ASSERT_EQ(world->timeScale(), 0.0f);
    S::totalGameScore = 700;
    gm->currentScore = 400;
    frame();
    EXPECT_EQ(label("Hud/PlayArea/Score"), "400");
    EXPECT_EQ(screenText("TopBar/Money"), "700");
}

// The mission manager switches the HUD's pages by their field names; a page
// missing from the scene data, or a name the HUD does not have, is reported
// and changes nothing else.
TEST_F(Hud, APageMissingFromTheSceneDataIsReportedByName) {
    startDrive(1);
    auto* hud = component<UiElementsManager>("GameManager");
    lw::Object* playArea = hud->playAreaElements.get();
    ASSERT_NE(playArea, nullptr);
    hud->missionPause = nullptr;
    lw::LogCapture log;
    gm->OnGamePause();
    EXPECT_TRUE(log.contains("[mission] error: \"GameManager\": missionPause is not set in the scene data")) << log.text();
    EXPECT_FALSE(playArea->activeSelf()) << "the other page still switched";
    EXPECT_EQ(world->timeScale(), 0.0f);
    gm->object().sendMessage("ShowPart", "pauseMenu");
    EXPECT_TRUE(log.contains("the HUD has no page \"pauseMenu\"")) << log.text();
    EXPECT_FALSE(playArea->activeSelf());
}

TEST_F(Hud, TheBackKeyTogglesThePauseAtAnyTimeScale) {
    startDrive(1);
    struct Case {
        float before;
        float after;
        bool pausePage;
    };
    // The tutorial slow motion and the crash slow motion pause like normal
    // play; a freeze from any source (pause, tutorial) ends at normal speed.
    const Case cases[] = {{1.0f, 0.0f, true}, {0.2f, 0.0f, true}, {0.5f, 0.0f, true}, {0.0f, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        world->setTimeScale(c.before);
        find("Hud/MissionPause")->setActive(!c.pausePage);
        find("Hud/PlayArea")->setActive(c.pausePage);
        back();
        EXPECT_EQ(world->timeScale(), c.after);
        EXPECT_EQ(active("Hud/MissionPause"), c.pausePage);
        EXPECT_EQ(active("Hud/PlayArea"), !c.pausePage);
    }
    // Two presses come back to where they started.
    world->setTimeScale(1.0f);
    back();
    frame();
    back();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_TRUE(active("Hud/PlayArea"));
    EXPECT_FALSE(active("Hud/MissionPause"));
}

// Back from a hidden page, a phone held sideways or a lost picture, the drive
// stands on its pause page; Start (Pause) opens and closes it; nothing opens
// over a freeze, an open pause page or a results page.
TEST_F(Hud, AnInterruptionOrStartOpensThePausePage) {
    struct Case {
        const char* what;
        float timeScale;
        bool paused;
        bool interrupted; // else Start
        float after;
        bool pausePage;
    };
    const Case cases[] = {
        {"back from an interruption while driving", 1.0f, false, true, 0.0f, true},
        {"in the crash's slow motion", 0.2f, false, true, 0.0f, true},
        {"during a tutorial freeze", 0.0f, false, true, 0.0f, false},
        {"already on the pause page", 0.0f, true, true, 0.0f, true},
        {"Start while driving", 1.0f, false, false, 0.0f, true},
        {"Start on the pause page", 0.0f, true, false, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDrive(1);
        frames(10);
        world->setTimeScale(c.timeScale);
        find("Hud/MissionPause")->setActive(c.paused);
        find("Hud/PlayArea")->setActive(!c.paused);
        if (c.interrupted) {
            builder.appInterrupted();
            frame();
        } else {
            builder.keyDown(lw::Key::Pause);
            frame();
            builder.keyUp(lw::Key::Pause);
        }
        EXPECT_EQ(world->timeScale(), c.after);
        EXPECT_EQ(active("Hud/MissionPause"), c.pausePage);
        EXPECT_EQ(active("Hud/PlayArea"), !c.pausePage);
        frames(30);
        EXPECT_EQ(world->timeScale(), c.after) << "and it stays until the player resumes";
    }
    // The results page is left alone.
    startDrive(1);
    gm->GameFail();
    seconds(0.6);
    builder.appInterrupted();
    frame();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
}

// Enter (a gamepad's A) on the pause page resumes: the page's main button.
TEST_F(Hud, EnterOnThePausePageResumes) {
    startDrive(1);
    frames(60);
    builder.appInterrupted();
    frame();
    ASSERT_TRUE(active("Hud/MissionPause"));
    builder.keyDown(lw::Key::Enter);
    frame();
    builder.keyUp(lw::Key::Enter);
    frame();
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
    EXPECT_TRUE(active("Hud/PlayArea"));
}

TEST_F(Hud, TheBackKeyLeavesAResultsPageAlone) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "completed" : "failed");
        startDrive(1);
        if (win) {
            gm->GameCompleted();
            seconds(2.1);
        } else {
            gm->GameFail();
            seconds(0.6);
        }
        ASSERT_TRUE(active(win ? "Hud/MissionComplete" : "Hud/MissionFail"));
        const float before = world->timeScale();
        back();
        EXPECT_EQ(world->timeScale(), before);
        EXPECT_FALSE(active("Hud/MissionPause"));
    }
}

// The pause button and the pause page's buttons are bound to the pause
// component: each press fires its advertising placement where the component
// says, and the page's Retry reloads the drive at once.
TEST_F(Hud, ThePauseButtonsReachThePauseComponent) {
    startDrive(1);
    frames(60); // the top bar and the pause button have slid in
    lw::LogCapture log;
    tapButton("Hud/PlayArea/resume");
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(active("Hud/MissionPause"));
    EXPECT_FALSE(active("Hud/PlayArea"));
    EXPECT_TRUE(log.contains("[ads] placement pause")) << log.text();

    log.clear();
    tapButton("Hud/MissionPause/resume");
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
    EXPECT_TRUE(active("Hud/PlayArea"));
    EXPECT_FALSE(log.contains("[ads]")) << "resuming shows no placement";

    tapButton("Hud/PlayArea/resume");
    log.clear();
    tapButton("Hud/MissionPause/retry");
    EXPECT_TRUE(log.contains("[ads] placement pause")) << log.text();
    EXPECT_TRUE(log.contains("play btn Clicked"));
    EXPECT_EQ(world->timeScale(), 1.0f);
    frame();
    EXPECT_EQ(world->sceneName(), "GameScene1") << "straight back into the drive, not through the loading screen";
    EXPECT_FALSE(S::reloadClicked) << "no retry through the garage is pending";
}

TEST_F(Hud, PauseButtonsOfThePauseComponent) {
    startDrive(1);
    pausemenu* menu = component<pausemenu>("Hud");
    ASSERT_NE(menu, nullptr);
    menu->OnButtonClick("Pause");
    EXPECT_EQ(world->timeScale(), 0.0f);
    EXPECT_TRUE(active("Hud/MissionPause"));
    EXPECT_FALSE(active("Hud/PlayArea"));
    menu->OnButtonClick("pause"); // names are exact
    menu->OnButtonClick("");
    EXPECT_EQ(world->timeScale(), 0.0f);
    menu->OnButtonClick("Resume");
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
    EXPECT_TRUE(active("Hud/PlayArea"));

    menu->OnButtonClick("Home");
    frame();
    EXPECT_EQ(world->sceneName(), "Menu") << "straight to the menu, not through the loading screen";
}

TEST_F(Hud, RetryReloadsTheDriveAndStoresNoProgress) {
    S::totalGameScore = 500;
    startDrive(1);
    seconds(7.0);
    gm->jumpScore = 1200;
    gm->boostScore = 400;
    gm->currentScore = 1600;
    component<pausemenu>("Hud")->OnButtonClick("Pause");
    lw::LogCapture log;
    component<pausemenu>("Hud")->OnButtonClick("Retry");
    EXPECT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
    EXPECT_TRUE(log.contains("play btn Clicked")) << log.text();
    frame();
    ASSERT_EQ(world->sceneName(), "GameScene1");
    frame();
    ASSERT_NE(GameManager::_manager, nullptr);
    EXPECT_EQ(GameManager::_manager->_status, gameStatus::paused) << "a new drive from its intro";
    EXPECT_EQ(GameManager::_manager->jumpScore, 0);
    EXPECT_EQ(S::selectedThemeNumber, 1);
    EXPECT_EQ(S::selectedLevelNumber, 1);
    EXPECT_EQ(S::totalGameScore, 500);
    EXPECT_EQ(lw::Prefs::getInt("health"), 3);
    for (const char* key : {"TotalMoney", "TotalGold", "SubmitScore", "StuntLevelStars", "UnlockedTheme1Stars",
                            "Theme1UnlockedLevels"})
        EXPECT_FALSE(lw::Prefs::hasKey(key)) << key;
}

TEST_F(Hud, ThePausePageShowsTheMoneyAndGoldOfTheTopBar) {
    S::totalGameScore = 3600;
    S::totalGameGold = 6;
    startDrive(1);
    frame();
    gm->OnGamePause();
    EXPECT_EQ(screenText("Hud/MissionPause/Money"), "3600");
    EXPECT_EQ(screenText("Hud/MissionPause/Gold"), "6");
    EXPECT_EQ(component<lw::ScreenText>("Hud/MissionPause/Money")->fontSize,
              component<lw::ScreenText>("TopBar/Money")->fontSize);
}

} // namespace
} // namespace laneway_test
