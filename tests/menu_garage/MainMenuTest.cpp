// The main menu as the player meets it: the real "Menu" scene, its pages
// opened and closed by taps on its screen buttons and by the back key, the
// read-outs, the lights, and the credits roll.
#include "ui/UiWorld.h"

#include "menu_garage/GarageUIController.h"
#include "menu_garage/MenuManager.h"
#include "progress/Loading.h"
#include "menu_garage/CreditsWindow.h"
#include "menu_garage/SwipeForCredits.h"
#include "platform/gui/ScreenText.h"

#include <set>
#include <sstream>

namespace laneway_test {
namespace {

using S = StaticVariables;

// Plays the main menu through taps and the back key, and checks which page has come to rest.
// Opening a page slides the main buttons away and its own elements in, so the helpers judge a page
// by comparing positions with each element's resting value, and a test must wait for the slides
// before asking. The credits add a delayed start and the static flag moveCredits, which the roll
// reads to climb or stay down. The later tests put that roll on a plain object to measure its
// heights, drags and restart alone.
class MainMenu : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        // The flag is static and outlives a test, so a roll left open by one test would already be
        // moving in the next.
        SwipeForCredits::moveCredits = false;
    }
    // The menu with its buttons in place (they come in over about 1.5 s).
    void openMenu() {
        load("Menu");
        // Leaves a margin over the slide, so that the buttons are at rest when they are tapped.
        wait(2.5);
    }
    void tapButton(const std::string& path) {
        lw::ScreenImage* button = image(path);
        ASSERT_NE(button, nullptr) << path;
        const glm::vec2 c = button->screenRect().center();
        tapAt(c.x, c.y);
    }
    // Where an element rests, and whether it is there now.
    static float restingX(lw::Object* o) { return o->get<MoveUIBase>()->_val; }
    // An element slides along one axis only, chosen by xDir, so only that coordinate is compared
    // with _val. The element must carry a MoveUIBase: the pointer is used unchecked.
    bool atRest(const std::string& path) const {
        lw::Object* o = find(path);
        const MoveUIBase* m = o->get<MoveUIBase>();
        const glm::vec3 p = o->transform().position();
        return std::abs((m->xDir ? p.x : p.y) - m->_val) < 1e-3f;
    }
    // Needs all three buttons at rest, so it is false during a slide. A false result therefore
    // does not prove that another page is open.
    bool mainPageShows() const {
        return atRest("MainButtons/MenuPlay") && atRest("MainButtons/settings") && atRest("MainButtons/credit");
    }
    bool settingsShow() const { return atRest("SettingsPage/SOUND") && atRest("SettingsPage/SettingsPanel"); }
    bool backButtonShows() const { return atRest("BackButton"); }
    float rollHeight() const { return find("CreditsRoll")->transform().position().y; }
    MenuManager* menu() const { return MenuManager::_manager; }
};

TEST_F(MainMenu, StartsOnTheMainButtonsWithTheTotalsAndTheMenuMusic) {
    load("Menu"); // the progress loader has run: a new player's 5 gold
    // Overwrites the loaded 5 gold before the first frame. A read-out of 0 then proves that the
    // text comes from the live record and not from the scene file or the loader.
    S::totalGameScore = 0;
    S::totalGameGold = 0;
    frame();
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(component<lw::ScreenText>("TopBar/TotalMoney")->text, "0");
    EXPECT_EQ(component<lw::ScreenText>("TopBar/TotalGold")->text, "0") << "read from the first frame";
    ASSERT_NE(AudioManager::_manager, nullptr) << "the menu made the sound holder";
    EXPECT_EQ(AudioManager::_manager->get<lw::AudioSource>()->clip, "menuMusic");
    EXPECT_FALSE(mainPageShows()) << "the buttons slide in";
    wait(2.5);
    EXPECT_TRUE(mainPageShows());
    EXPECT_FALSE(settingsShow());
    EXPECT_FALSE(backButtonShows());
    EXPECT_FALSE(image("BackButton/infoBack")->enabled()) << "the credits are not open";

    // The read-outs follow the record every frame.
    S::totalGameScore = -250;
    // Changed after the start-up frame, so the texts must be refreshed later as well; the negative
    // total is shown with its sign.
    S::totalGameGold = 12;
    frame();
    EXPECT_EQ(component<lw::ScreenText>("TopBar/TotalMoney")->text, "-250");
    EXPECT_EQ(component<lw::ScreenText>("TopBar/TotalGold")->text, "12");
}

// Opens the settings twice and closes them once by the on-screen button and once by the back key;
// both ways must restore the same three states.
TEST_F(MainMenu, SettingsOpenAndCloseByTheirButtonsAndByTheBackKey) {
    openMenu();
    lw::LogCapture log;
    tapButton("MainButtons/settings");
    EXPECT_TRUE(log.contains("[ui] settings"));
    EXPECT_TRUE(buttons()->clickedNow) << "the row takes the click lock";
    wait(1.2);
    EXPECT_TRUE(settingsShow());
    EXPECT_TRUE(backButtonShows());
    // Compares with the resting place rather than a fixed number: the button has to be about one
    // whole position unit to the left of it.
    EXPECT_LT(find("MainButtons/MenuPlay")->transform().position().x, restingX(find("MainButtons/MenuPlay")) - 0.99f)
        << "the main buttons left the screen";

    tapButton("BackButton/SettingsHome");
    EXPECT_TRUE(log.contains("[ui] SettingsHome"));
    wait(1.5);
    EXPECT_TRUE(mainPageShows());
    EXPECT_FALSE(settingsShow());
    EXPECT_FALSE(backButtonShows());

    // The back key does the same.
    tapButton("MainButtons/settings");
    wait(1.2);
    ASSERT_TRUE(settingsShow());
    backKey();
    wait(1.5);
    EXPECT_TRUE(mainPageShows());
    EXPECT_FALSE(settingsShow());
    EXPECT_FALSE(backButtonShows());
    EXPECT_FALSE(S::soundOff) << "nothing else was pressed";
}

// One tap has to change the flag, the button's picture, the volume and the stored text together,
// and a second tap has to bring the flag, picture and volume back.
TEST_F(MainMenu, TheSettingsPagesSoundButtonSwitchesTheStoredSound) {
    openMenu();
    tapButton("MainButtons/settings");
    wait(1.2);
    tapButton("SettingsPage/SOUND");
    EXPECT_TRUE(S::soundOff);
    EXPECT_EQ(image("SettingsPage/SOUND")->texture, "MenuSoundOff");
    EXPECT_FLOAT_EQ(masterVolume(), 0.0f);
    EXPECT_EQ(lw::Prefs::getString("Sound"), "Off");
    // The round control on the menu canvas follows the switch on the next frame, while the tapped
    // button has already changed its picture.
    frame();
    EXPECT_TRUE(active("MenuCanvas/Sound/Off")) << "the round control shows the same switch";
    tapButton("SettingsPage/SOUND");
    EXPECT_FALSE(S::soundOff);
    EXPECT_EQ(image("SettingsPage/SOUND")->texture, "MenuSoundOn");
    EXPECT_FLOAT_EQ(masterVolume(), 1.0f);
}

TEST_F(MainMenu, TheSettingsPagesGhostButtonSwitchesTheStoredGhost) {
    openMenu();
    tapButton("MainButtons/settings");
    wait(1.2);
    EXPECT_EQ(image("SettingsPage/GHOST")->texture, "MenuGhostOn") << "ghosts are shown until switched off";
    tapButton("SettingsPage/GHOST");
    EXPECT_EQ(image("SettingsPage/GHOST")->texture, "MenuGhostOff");
    // The default of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(lw::Prefs::getInt("GhostShown", -1), 0);
    EXPECT_FALSE(S::soundOff) << "one button, one switch";
    // The next menu shows what is stored.
    openMenu();
    // Loading the menu again builds the button anew, so its picture can only be right if it is
    // taken from the store.
    EXPECT_EQ(image("SettingsPage/GHOST")->texture, "MenuGhostOff");
    tapButton("MainButtons/settings");
    wait(1.2);
    tapButton("SettingsPage/GHOST");
    EXPECT_EQ(lw::Prefs::getInt("GhostShown", -1), 1);
    EXPECT_EQ(image("SettingsPage/GHOST")->texture, "MenuGhostOn");
}

// Runs the whole credits visit twice, closing it in a different way each time. The buttons leave
// at once, but the roll and creditsClicked wait for the delayed call.
TEST_F(MainMenu, CreditsRollHalfASecondAfterOpeningAndCloseByButtonOrBackKey) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "back button");
        openMenu();
        const float playX = find("MainButtons/MenuPlay")->transform().position().x;
        tapButton("MainButtons/credit");
        wait(0.2);
        EXPECT_LT(find("MainButtons/MenuPlay")->transform().position().x, playX) << "the buttons leave at once";
        EXPECT_FALSE(SwipeForCredits::moveCredits);
        EXPECT_FALSE(menu()->creditsClicked);
        EXPECT_TRUE(image("BackButton/infoBack")->enabled());
        // Together with the 0.2 s above this makes 0.55 s, just past the half second after which
        // the roll starts.
        wait(0.35);
        EXPECT_TRUE(SwipeForCredits::moveCredits);
        EXPECT_TRUE(menu()->creditsClicked);
        wait(2.0);
        EXPECT_GT(rollHeight(), 0.2f) << "the roll climbs by itself";
        EXPECT_TRUE(backButtonShows());
        EXPECT_FALSE(settingsShow());

        wait(0.5); // past the click lock
        if (byBackKey)
            backKey();
        else
            tapButton("BackButton/infoBack");
        // No frame has been run since the closing input, so the flags and the button must change
        // inside its handling. The roll's height follows one frame later.
        EXPECT_FALSE(SwipeForCredits::moveCredits);
        EXPECT_FALSE(menu()->creditsClicked);
        EXPECT_FALSE(image("BackButton/infoBack")->enabled());
        frame();
        EXPECT_FLOAT_EQ(rollHeight(), 0.0f) << "the roll waits at the bottom again";
        wait(1.5);
        EXPECT_TRUE(mainPageShows());
        EXPECT_FALSE(backButtonShows());
        EXPECT_FALSE(settingsShow()) << "closing the credits does not open the settings";
    }
}

// The roll shows only between the title banner and the bottom bar (nothing
// under the see-through top bar), every line of it passes through, and it
// starts again as soon as its last line has left: no long empty stretch.
TEST_F(MainMenu, TheCreditsStayInTheirWindowAndLoopWithoutALongGap) {
    // Two screen shapes, one clearly narrower, since the window is given in fractions of the
    // height while the text is laid out for the actual width.
    for (auto [w, h] : {std::pair{800, 1280}, std::pair{390, 844}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        setScreen(w, h);
        openMenu();
        const CreditsWindow* window = component<CreditsWindow>("CreditsRoll");
        ASSERT_NE(window, nullptr);
        const lw::ScreenText* roll = component<lw::ScreenText>("CreditsRoll");
        tapButton("MainButtons/credit");
        wait(1.0);
        std::set<std::string> seen;
        // The first holds the length of the current run of frames without any glyph, the second
        // the longest such run so far.
        double blank = 0.0, longestBlank = 0.0;
        bool restarted = false;
        float last = rollHeight();
        // The frame limit ends the loop when the roll never restarts; the check on restarted then
        // reports it.
        for (int i = 0; i < 60 * 20 && !restarted; ++i) {
            frame();
            // Climbing moves the roll by small amounts, so a fall of more than 0.5 within one
            // frame can only be the jump back to the start.
            restarted = rollHeight() < last - 0.5f;
            last = rollHeight();
            // The layout is in pixels, so the window's edges are multiplied by the height before
            // comparing, with one pixel allowed for rounding.
            const lw::TextLayout layout = roll->layout(float(w), float(h));
            for (const lw::GlyphQuad& q : layout.quads) {
                EXPECT_GE(q.rect.y, window->bottom * float(h) - 1.0f);
                ASSERT_LE(q.rect.yMax(), window->top * float(h) + 1.0f) << "a line shows above the window";
            }
            std::istringstream lines(roll->text);
            // Gathers each non-empty line that the roll's text has held in some frame. The closing
            // line must be among them before the restart, or the roll would have been cut short.
            for (std::string line; std::getline(lines, line);)
                if (!line.empty()) seen.insert(line);
            // A frame with any glyph sets the run back to 0, so separate short gaps are not added
            // together.
            blank = layout.quads.empty() ? blank + double(dt) : 0.0;
            longestBlank = std::max(longestBlank, blank);
        }
        EXPECT_TRUE(restarted) << "the roll starts again";
        EXPECT_TRUE(seen.count("THANKS FOR PLAYING!")) << "the last line came through before the restart";
        EXPECT_TRUE(seen.count("LANEWAY"));
        EXPECT_LT(longestBlank, 1.0) << "no long empty stretch";
        wait(1.0);
        EXPECT_FALSE(roll->layout(float(w), float(h)).quads.empty()) << "the first lines are back";
        // Closes the credits before the next size is tried, because the static flag would
        // otherwise stay set when the menu is opened again.
        backKey();
        wait(1.5);
    }
}

// Goes back 0.2 s after opening, while the delayed start is still pending. If closing did not
// cancel it, the roll would start behind the main page once the half second had passed.
TEST_F(MainMenu, CreditsClosedBeforeTheyRollStayClosed) {
    openMenu();
    tapButton("MainButtons/credit");
    wait(0.2);
    backKey();
    wait(1.0);
    EXPECT_FALSE(SwipeForCredits::moveCredits) << "the pending start of the roll was dropped";
    EXPECT_FALSE(menu()->creditsClicked);
    EXPECT_FLOAT_EQ(rollHeight(), 0.0f);
    wait(1.0);
    EXPECT_TRUE(mainPageShows());
}

// With no page open the back key still takes the click lock, but it must neither open a page nor
// leave the scene.
TEST_F(MainMenu, BackKeyOnTheMainPageOnlyReplaysTheSlides) {
    openMenu();
    backKey();
    EXPECT_TRUE(buttons()->clickedNow);
    wait(1.5);
    EXPECT_TRUE(mainPageShows());
    EXPECT_FALSE(settingsShow());
    EXPECT_FALSE(backButtonShows());
    EXPECT_EQ(world->sceneName(), "Menu");
}

// Samples the overlay around each change. A change takes half a second: the one beginning at 5 s
// is halfway, at 0.125, by 5.25 s and has reached 0.25 by 5.6 s. The next begins at 8 s and runs
// back to 0.
TEST_F(MainMenu, LightsDimAndComeBackEveryThreeSeconds) {
    load("Menu");
    frame();
    lw::ScreenImage* overlay = image("LightsOff");
    struct Sample {
        double at; // seconds after the first frame
        float alpha;
    };
    // litesOn starts false: the first blink (2 s) goes to 0, the next (5 s) to 0.25, ...
    const Sample samples[] = {{1.9, 0.0f}, {2.6, 0.0f}, {5.25, 0.125f}, {5.6, 0.25f}, {7.9, 0.25f},
                              {8.25, 0.125f}, {8.6, 0.0f}, {11.6, 0.25f}};
    double t = 0.0;
    for (const Sample& s : samples) {
        // The sample times count from the first frame, so only the difference is waited: from 2.6
        // to 5.25 that is 2.65 s.
        wait(s.at - t);
        t = s.at;
        EXPECT_NEAR(overlay->color.a, s.alpha, 0.02f) << "at " << s.at << " s";
        EXPECT_FLOAT_EQ(overlay->color.r, 0.5f) << "only the alpha changes";
    }
}

// Each row needs the menu's controller: elsewhere it does nothing but its lock.
TEST_F(MainMenu, MenuRowsNeedTheMenuAndTakeTheLock) {
    struct Row {
        const char* name;
        // Whether the settings page is at rest once the slides are over.
        bool settingsAfter;
        // Whether the delayed start of the credits is pending right after the click; the same
        // value tells whether the roll is moving 1.5 s later.
        bool creditsPendingAfter;
    };
    const Row rows[] = {{"settings", true, false},
                        {"SettingsHome", false, false},
                        {"credit", false, true},
                        {"infoBack", false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        loadScreen(""); // no menu here
        ASSERT_EQ(menu(), nullptr);
        ClickEventManager::CheckGUIClick(std::string(r.name));
        EXPECT_TRUE(buttons()->clickedNow);

        openMenu();
        // The two closing rows need something to close, so their page is opened first.
        if (std::string(r.name) == "SettingsHome") ClickEventManager::CheckGUIClick(std::string("settings"));
        if (std::string(r.name) == "infoBack") {
            ClickEventManager::CheckGUIClick(std::string("credit"));
            // Longer than the half-second delay, so the credits are really rolling and not just
            // pending when infoBack is clicked.
            wait(0.6);
            ASSERT_TRUE(SwipeForCredits::moveCredits);
        }
        wait(1.2);
        ClickEventManager::CheckGUIClick(std::string(r.name));
        EXPECT_TRUE(buttons()->clickedNow);
        EXPECT_EQ(menu()->isInvoking("AfterCredit"), r.creditsPendingAfter);
        wait(1.5);
        EXPECT_EQ(settingsShow(), r.settingsAfter);
        // The main page is back only when the row opened neither the settings nor the credits.
        EXPECT_EQ(mainPageShows(), !r.settingsAfter && !r.creditsPendingAfter);
        EXPECT_EQ(SwipeForCredits::moveCredits, r.creditsPendingAfter);
    }
}

// The back key picks its action by the controller that is present. Unlike the named rows above, it
// does not even take the lock when there is neither a menu nor a garage.
TEST_F(MainMenu, BackKeyActsInTheMenuAndTheGarageAndNowhereElse) {
    loadScreen("");
    ClickEventManager::CheckGUIClick(std::string("BackFromOutSide"));
    EXPECT_FALSE(buttons()->clickedNow) << "no menu and no garage: not even the lock";

    // In the garage (tutorial already seen, car page showing) the back key is
    // the garage's back step, which leaves for the menu.
    lw::Prefs::setString("GarageTutorialShown", "true");
    lw::Prefs::setString("UnlockedCars", "1_0_0_0_0_");
    load("Garage");
    wait(1.5);
    ASSERT_NE(GarageUIController::_garageUi, nullptr);
    ClickEventManager::CheckGUIClick(std::string("BackFromOutSide"));
    EXPECT_TRUE(buttons()->clickedNow);
    EXPECT_EQ(Loading::levelname, "Menu");
}

// The roll on its own, on a plain object: heights in position units.
class CreditsRoll : public MainMenu {
protected:
    SwipeForCredits* makeRoll(float min, float max) {
        // The object starts at height 0.3, neither 0 nor _min, so a height of 0 after one frame
        // shows that the roll itself has put it there.
        loadPlain(R"({"name": "Roll", "position": [0.5, 0.3, 2],
            "components": [{"type": "SwipeForCredits", "_min": )" +
                  std::to_string(min) + R"(, "_max": )" + std::to_string(max) + "}]}");
        frame();
        return component<SwipeForCredits>("Roll");
    }
    float height() const { return find("Roll")->transform().position().y; }
};

// Follows the target and the drawn height through one full round. The target climbs steadily from
// _min, the object eases after it, and reaching _max sends both back to the start.
TEST_F(CreditsRoll, WaitsAtTheBottomUntilShownThenClimbsAndStartsAgainAtTheTop) {
    SwipeForCredits* roll = makeRoll(0.1f, 0.5f);
    EXPECT_FLOAT_EQ(roll->_targetVal.y, 0.0f) << "not showing: held at height 0";
    EXPECT_FLOAT_EQ(height(), 0.0f);
    EXPECT_FLOAT_EQ(find("Roll")->transform().position().x, 0.5f) << "only the height changes";

    SwipeForCredits::moveCredits = true;
    frame();
    EXPECT_FLOAT_EQ(roll->_targetVal.y, 0.1f) << "never below _min";
    wait(1.0);
    EXPECT_NEAR(roll->_targetVal.y, 0.1f + 0.25f, 0.01f) << "0.25 per second";
    EXPECT_GT(height(), 0.0f);
    EXPECT_LT(height(), roll->_targetVal.y) << "eases behind its target";

    // It reaches _max at 1.6 s: back to height 0, and up again from there.
    float highest = 0.0f;
    bool restarted = false;
    // Looks for the first frame in which the height falls. The target needs (0.5 - 0.1) / 0.25 =
    // 1.6 s to reach _max and about 1 s has passed, so the restart is close.
    for (int i = 0; i < 60 && !restarted; ++i) {
        const float before = height();
        frame();
        highest = std::max(highest, height());
        restarted = height() < before;
    }
    ASSERT_TRUE(restarted);
    // The object jumps to the bottom instead of easing down, so the text is never seen running
    // backwards.
    EXPECT_LT(height(), 0.02f);
    // The object trails its target, so it has not reached _max itself when the target does.
    EXPECT_LT(highest, 0.5f);
    wait(0.5);
    EXPECT_GT(height(), 0.05f) << "climbing again";

    SwipeForCredits::moveCredits = false;
    frame();
    EXPECT_FLOAT_EQ(height(), 0.0f);
    find("Roll")->setActive(false);
    // Checked without running a frame: switching the object off has to move it at once.
    EXPECT_FLOAT_EQ(height(), -0.5f) << "put away below the screen";
}

TEST_F(CreditsRoll, FollowsFingerDragsAndStaysAtItsLowestHeight) {
    // The high _max keeps the restart out of reach, so a change in the target comes only from
    // climbing or dragging.
    SwipeForCredits* roll = makeRoll(0.1f, 5.0f);
    SwipeForCredits::moveCredits = true;
    S::forMobile = true; // what a scene's screen buttons set
    frame();
    // A finger held still: the roll neither climbs nor drags.
    press(400, 600);
    const float held = roll->_targetVal.y;
    frame(30);
    EXPECT_FLOAT_EQ(roll->_targetVal.y, held);
    // Up by 12 pixels a frame: 12 x frame time each frame.
    for (int i = 1; i <= 5; ++i) slide(400, 600.0f + 12.0f * float(i));
    // Five moves of 12 pixels add up to 60, and the target rises by 60 * dt.
    EXPECT_NEAR(roll->_targetVal.y, held + 5 * 12.0f * dt, 1e-3f);
    // Far down: held at _min.
    for (int i = 1; i <= 20; ++i) slide(400, 900.0f - 40.0f * float(i));
    EXPECT_FLOAT_EQ(roll->_targetVal.y, 0.1f);
    release(400, 100);
    frame(60);
    EXPECT_GT(roll->_targetVal.y, 0.3f) << "let go: it climbs by itself again";
}

TEST_F(CreditsRoll, FollowsTheMouseWhenTheScreenButtonsAreNotInUse) {
    SwipeForCredits* roll = makeRoll(0.0f, 5.0f);
    SwipeForCredits::moveCredits = true;
    S::forMobile = false; // no screen buttons in this scene
    builder.setTouchScreen(false);
    // The pointer is brought to its place a frame before the button goes down, so the press itself
    // brings no movement.
    builder.mouseMove({400, 500});
    frame();
    const float start = roll->_targetVal.y;
    builder.mouseDown({400, 500});
    frame();
    // The mouse is read as an axis at a tenth of the pixels, so 200 pixels give 20 * dt, whereas a
    // finger counts its pixels in full.
    builder.mouseMove({400, 700}); // 200 pixels up: axis 20
    frame();
    EXPECT_NEAR(roll->_targetVal.y, start + 20.0f * dt, 1e-4f);
    // The button is still down, which holds back the climb just as a resting finger does.
    frame(10);
    EXPECT_NEAR(roll->_targetVal.y, start + 20.0f * dt, 1e-4f) << "held still: no climb";
}

} // namespace
} // namespace laneway_test
