// The sound holder and the one sound switch, shown and set by the menu's
// round control and by the settings page's "SOUND" button.
#include "progress/GameWorld.h"

#include "driving/GameManager.h"
#include "driving/SoundHolder.h"
#include "menu_garage/SoundOnOffCanvas.h"
#include "platform/gui/ScreenImage.h"
#include "commands/ClickEventManager.h"
#include "ui/SoundTextureChanger.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

class Sound : public GameWorld {
protected:
    // The menu with its buttons in place (the intro brings them in over about 2 s).
    void openMenu() {
        load("Menu");
        runFor(2.5);
    }
    // The canvas sound control sits in the lower left corner of the main page.
    void tapSoundControl() { tap(800 * 0.11f, 1280 * 0.06f); }
    std::string stored() const { return lw::Prefs::getString("Sound"); }
    int holders() const {
        int n = 0;
        for (lw::Object* r : world->roots())
            if (r->get<AudioManager>()) ++n;
        return n;
    }
};

TEST_F(Sound, FirstMenuTurnsTheStoredSwitchOnOnce) {
    lw::LogCapture log;
    load("Menu");
    EXPECT_EQ(stored(), "On");
    EXPECT_EQ(lw::Prefs::getInt("OneTimeSoundCheck"), 1);
    EXPECT_FLOAT_EQ(masterVolume(), 1.0f);
    EXPECT_TRUE(active("MenuCanvas/Sound/On"));
    EXPECT_FALSE(active("MenuCanvas/Sound/Off"));
    EXPECT_TRUE(log.contains("[sound] SoundOn"));

    // The set-up has run for this store: a later menu keeps what the player chose.
    lw::Prefs::setString("Sound", "Off");
    log.clear();
    load("Menu");
    EXPECT_EQ(stored(), "Off");
    EXPECT_FALSE(log.contains("SoundOn"));
}

TEST_F(Sound, CanvasControlSwitchesTheStoredSettingAndTheVolumeAtOnce) {
    openMenu();
    lw::LogCapture log;
    tapSoundControl();
    EXPECT_EQ(stored(), "Off");
    EXPECT_FLOAT_EQ(masterVolume(), 0.0f);
    EXPECT_TRUE(active("MenuCanvas/Sound/Off"));
    EXPECT_FALSE(active("MenuCanvas/Sound/On"));
    EXPECT_EQ(log.text(), "[sound] Off\n");
    log.clear();
    tapSoundControl();
    EXPECT_EQ(stored(), "On");
    EXPECT_FLOAT_EQ(masterVolume(), 1.0f);
    EXPECT_TRUE(active("MenuCanvas/Sound/On"));
    EXPECT_EQ(log.text(), "[sound] On\n");
}

TEST_F(Sound, AnyStoredValueButOnStartsTheMenuMuted) {
    for (const char* value : {"Off", "off", "ON", ""}) {
        SCOPED_TRACE(value);
        lw::Prefs::setInt("OneTimeSoundCheck", 1);
        lw::Prefs::setString("Sound", value);
        world.reset();
        world = std::make_unique<lw::World>(content.get()); // a fresh start: volume 1
        load("Menu");
        EXPECT_FLOAT_EQ(masterVolume(), 0.0f);
        EXPECT_TRUE(active("MenuCanvas/Sound/Off"));
        EXPECT_FALSE(active("MenuCanvas/Sound/On"));
        EXPECT_EQ(stored(), value) << "an existing key is not rewritten";
        step();
        // The settings page's sound button starts from the stored switch too:
        // starting it must not turn the stored mute back into sound.
        EXPECT_FLOAT_EQ(masterVolume(), 0.0f);
        EXPECT_TRUE(active("MenuCanvas/Sound/Off")) << "the stored switch still shows what is stored";
    }
}

// The round control and the settings page's "SOUND" button are one switch:
// either one stores it, both show it, and it holds after the program starts again.
TEST_F(Sound, BothControlsShowAndSetTheOneStoredSwitch) {
    openMenu();
    const SoundTextureChanger* changer = component<SoundTextureChanger>("ScreenButtons/AudioEffect");
    ASSERT_NE(changer, nullptr);
    const auto settingsPicture = [this] { return component<lw::ScreenImage>("SettingsPage/SOUND")->texture; };
    const auto expectShown = [&](bool on) {
        EXPECT_EQ(stored(), on ? "On" : "Off");
        EXPECT_EQ(S::soundOff, !on);
        EXPECT_FLOAT_EQ(masterVolume(), on ? 1.0f : 0.0f);
        EXPECT_EQ(active("MenuCanvas/Sound/On"), on);
        EXPECT_EQ(active("MenuCanvas/Sound/Off"), !on);
        EXPECT_EQ(settingsPicture(), on ? changer->_soundOFF : changer->_soundON);
    };
    {
        SCOPED_TRACE("first run");
        expectShown(true);
    }
    ClickEventManager::CheckGUIClick(std::string("SOUND"));
    step();
    {
        SCOPED_TRACE("settings button: off");
        expectShown(false);
    }
    tapSoundControl();
    step();
    {
        SCOPED_TRACE("round control: on again");
        expectShown(true);
    }
    ClickEventManager::CheckGUIClick(std::string("SOUND"));
    // The program starts again: the record is fresh, the store is kept.
    S::Reset();
    world.reset();
    world = std::make_unique<lw::World>(content.get());
    openMenu();
    changer = component<SoundTextureChanger>("ScreenButtons/AudioEffect");
    {
        SCOPED_TRACE("after a restart");
        expectShown(false);
    }
}

// The driving scene asks for the holder's clips by field name: the live
// holder plays them, and a name that is no clip field is reported.
TEST_F(Sound, TheDrivingSceneReachesTheHolderByItsClipFieldNames) {
    SoundHolder::PlayOneShot(*world, "boostSound");
    EXPECT_EQ(oneShots("boost"), 0) << "no holder: silence";
    addSoundHolder();
    SoundHolder::PlayOneShot(*world, "boostSound");
    EXPECT_EQ(oneShots("boost"), 1);
    SoundHolder::PlayMusic(*world, "gameSound");
    EXPECT_EQ(AudioManager::_manager->get<lw::AudioSource>()->clip, "drivingMusic");
    lw::LogCapture log;
    SoundHolder::PlayOneShot(*world, "boost");
    EXPECT_TRUE(log.contains("[sound] error: sound holder: no clip field \"boost\"")) << log.text();
    EXPECT_EQ(oneShots("boost"), 1);
}

TEST_F(Sound, OneHolderCarriesTheMusicAcrossScenes) {
    load("Menu");
    step();
    ASSERT_EQ(holders(), 1);
    AudioManager* holder = AudioManager::_manager;
    auto* music = holder->get<lw::AudioSource>();
    EXPECT_EQ(music->clip, "menuMusic");
    EXPECT_TRUE(music->isPlaying());
    step();
    EXPECT_TRUE(holder->object().persistent());

    S::selectedThemeNumber = 1;
    load("GameScene1");
    step();
    EXPECT_EQ(AudioManager::_manager, holder);
    EXPECT_EQ(music->clip, "drivingMusic");

    load("Menu");
    runFor(1.0);
    load("Menu");
    sound->clearEvents();
    step();
    EXPECT_EQ(holders(), 1) << "returning to the menu makes no second holder";
    EXPECT_EQ(AudioManager::_manager, holder);
    // The intro and the menu controller both start the menu music on their
    // first frame: from its beginning, on the one holder.
    const auto plays = sound->events(lw::AudioEvent::Kind::Play);
    ASSERT_FALSE(plays.empty());
    for (const auto& play : plays) {
        EXPECT_EQ(play.clip, "menuMusic") << "the menu music starts again from its beginning";
        EXPECT_EQ(play.owner, holder->object().path());
    }
}

TEST_F(Sound, DrivingSceneEffectsAreOneShotsAtTheOrigin) {
    addSoundHolder();
    S::selectedThemeNumber = 1;
    load("GameScene1");
    step();
    sound->clearEvents();
    GameManager::_manager->GameFail();
    step();
    const auto plays = sound->events(lw::AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].owner, "one-shot");
    EXPECT_EQ(plays[0].clip, "missionFail");
    EXPECT_EQ(plays[0].point, glm::vec3(0.0f));
    EXPECT_TRUE(AudioManager::_manager->get<lw::AudioSource>()->isPlaying()) << "the music plays on";
}

} // namespace
} // namespace laneway_test
