// The command table: which name does what, and which commands take the click lock.
#include "ui/UiWorld.h"

#include "driving/GameManager.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

// Commands are given by name through CheckGUIClick or by a tap on a loaded screen, and judged by
// the log, the open scene, the static variables and the handler's clickedNow. StaticVariables and
// Loading::levelname are static and outlast a scene, so a test sets them itself before relying on
// them.
class CommandTable : public UiWorld {};

TEST_F(CommandTable, SceneChangingRowsGoWhereTheyShouldAndSomeTakeTheLock) {
    struct Row {
        const char* name;
        bool locks;
        const char* scene;     // open after the frame
        const char* levelname; // the loading screen's target; null when it is not used
    };
    const Row rows[] = {
        {"MenuPlay", true, "Loading", "Garage"}, {"next", true, "Loading", "Garage"},
        {"menu", true, "Loading", "Garage"},     {"Home", false, "Loading", "Menu"},
        {"retry", false, "Loading", "Garage"},   {"Restart", false, "Startup", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears what the row before left behind; without it the level and theme stored by retry
        // would still be there for Restart.
        S::Reset();
        // Level and theme differ, so a mix-up of the two shows in the checks below.
        S::selectedLevelNumber = 3;
        S::selectedThemeNumber = 2;
        // A marker, so that a row that leaves the loading screen's target alone can be told from
        // one that writes it.
        Loading::levelname = "unchanged";
        loadScreen("");
        lw::LogCapture log;
        ClickEventManager::CheckGUIClick(std::string(r.name));
        EXPECT_EQ(log.text(), std::string("[ui] ") + r.name + "\n");
        // Read before the frame, while the handler that took the click is still the one on the
        // screen.
        EXPECT_EQ(buttons()->clickedNow, r.locks);
        frame();
        EXPECT_EQ(world->sceneName(), r.scene);
        EXPECT_EQ(Loading::levelname, r.levelname ? r.levelname : "unchanged");
        const bool retry = std::string(r.name) == "retry";
        EXPECT_EQ(S::reloadClicked, retry);
        EXPECT_EQ(S::tempSelectedLevel, retry ? 3 : 0);
        EXPECT_EQ(S::tempSelectedTheme, retry ? 2 : 0);
    }
}

TEST_F(CommandTable, NoneUnknownAndMisspelledNamesDoNothingButTheLogLine) {
    loadScreen("");
    lw::LogCapture log;
    ClickEventManager::CheckGUIClick(std::nullopt);
    EXPECT_EQ(log.text(), "") << "none is not even logged";
    // The first three differ from real commands only in upper and lower case, so this also pins
    // that the match is exact.
    for (const char* name : {"Menu", "HOME", "menuplay", "BackFromOutSide", "Nothing"}) {
        log.clear();
        ClickEventManager::CheckGUIClick(std::string(name));
        EXPECT_EQ(log.text(), std::string("[ui] ") + name + "\n");
    }
    // A scene change shows only after a frame, so without this one a wrong request would go
    // unnoticed.
    frame();
    EXPECT_EQ(world->sceneName(), "UiTest");
    EXPECT_FALSE(buttons()->clickedNow);
}

TEST_F(CommandTable, SoundButtonFlipsTheMuteAndItsPictureWithoutTheLock) {
    const std::string sound = R"({"name": "SOUND", "position": [0.4, 0.2, 1], "scale": [0, 0, 1],
        "components": [{"type": "ScreenImage", "texture": "RoundSoundOn"}]})";
    // The picture shown while muted is the one in _soundON, and the one shown with the sound on is
    // in _soundOFF.
    loadScreen(sound, R"({"name": "ScreenButtons", "children": [
        {"template": "ui/parts/GUIClickEvents"}, {"template": "ui/parts/SelectionEffect"},
        {"template": "ui/parts/AudioEffect", "components": [{"type": "SoundTextureChanger",
            "_soundOFF": "RoundSoundOn", "_soundON": "RoundSoundOff", "_target": "SOUND"}]}]})");
    const glm::vec2 centre = image("SOUND")->screenRect().center();
    tapAt(centre.x, centre.y);
    EXPECT_TRUE(S::soundOff);
    EXPECT_EQ(image("SOUND")->texture, "RoundSoundOff");
    EXPECT_FLOAT_EQ(masterVolume(), 0.0f);
    EXPECT_FALSE(buttons()->clickedNow);
    tapAt(centre.x, centre.y); // at once: no lock in the way
    EXPECT_FALSE(S::soundOff);
    EXPECT_EQ(image("SOUND")->texture, "RoundSoundOn");
    EXPECT_FLOAT_EQ(masterVolume(), 1.0f);
}

TEST_F(CommandTable, ResumeTogglesThePauseOfTheDrivingSceneOnly) {
    loadScreen("");
    ClickEventManager::CheckGUIClick(std::string("resume")); // no mission here: nothing
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);

    S::selectedThemeNumber = 1;
    S::selectedLevelNumber = 1;
    S::selectedCartoShow = 1;
    load("GameScene1");
    frame();
    ASSERT_NE(GameManager::_manager, nullptr);
    ClickEventManager::CheckGUIClick(std::string("resume"));
    EXPECT_FLOAT_EQ(world->timeScale(), 0.0f);
    // The same name does both: the first call pauses and shows the page, the second one undoes it.
    EXPECT_TRUE(active("Hud/MissionPause"));
    ClickEventManager::CheckGUIClick(std::string("resume"));
    EXPECT_FLOAT_EQ(world->timeScale(), 1.0f);
    EXPECT_FALSE(active("Hud/MissionPause"));
}

TEST_F(CommandTable, ALockingRowAfterItsScenesButtonsAreGoneStillRuns) {
    loadScreen("");
    // Makes sure that the reference was set to begin with, so that reading empty below really
    // means it was cleared.
    ASSERT_TRUE(ClickEventManager::_events);
    load("Loading"); // a scene without screen buttons: the old handler is destroyed
    EXPECT_FALSE(ClickEventManager::_events) << "the reference reads as empty, not as a destroyed component";
    // "next" is one of the rows that take the lock, so here it has to run with no handler to hold
    // it.
    ClickEventManager::CheckGUIClick(std::string("next"));
    frame();
    EXPECT_EQ(Loading::levelname, "Garage");
}

} // namespace
} // namespace laneway_test
