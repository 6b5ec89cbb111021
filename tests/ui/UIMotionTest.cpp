// UI motion: slide elements, groups, the self-starting variant and the menu
// intro, played by the tween service in the frame loop.
#include "UiWorld.h"

#include "menu_garage/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "ui/ButtonAnims.h"
#include "ui/MoveUIBase.h"
#include "ui/UIAnimationForBetween.h"

namespace laneway_test {
namespace {

// The fixture builds scenes with a single element named E and reads its state back. Positions are
// in viewport units, so a shift of 1 is a whole screen width or height. The readers look E up on
// each call, so they stay valid after a test loads another scene.
class UiMotion : public UiWorld {
protected:
    // One element at a viewport point, its MoveUIBase given these fields.
    void loadElement(glm::vec3 at, const std::string& fields, const std::string& color = "0.5") {
        // The linear ease makes the halfway point easy to work out. The color argument is just the
        // alpha; its default of 0.5 differs from both 0 and 1, so a fade that stops at the wrong
        // end shows up.
        loadPlain(R"({"name": "E", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                  std::to_string(at.z) + R"(], "scale": [0.2, 0.2, 1], "components": [
            {"type": "ScreenImage", "texture": "White", "color": [0.5, 0.5, 0.5, )" +
                  color + R"(]}, {"type": "MoveUIBase", "effectType": "linear", )" + fields + "}]}");
    }
    MoveUIBase* element() const { return component<MoveUIBase>("E"); }
    glm::vec3 position() const { return find("E")->transform().position(); }
    glm::vec3 scale() const { return find("E")->transform().localScale(); }
    float alpha() const { return component<lw::ScreenImage>("E")->color.a; }
};

// Three places matter: the resting place from the scene, the waiting place addValue units away,
// and the exit place one unit away whatever addValue says. Here left means minus x and its absence
// plus x; up means plus y and its absence minus y.
TEST_F(UiMotion, AnElementWaitsOffItsRestingPlaceComesInAndLeavesOneUnitOut) {
    struct Case {
        const char* fields;
        glm::vec2 rest;
        glm::vec2 waiting;
        glm::vec2 exit;
    };
    // In the second case the element rests at 0.5, waits at 0.5 - 3 = -2.5 and leaves to 0.5 - 1 =
    // -0.5. A missing addValue counts as 1, so there the waiting and exit places are the same.
    const Case cases[] = {
        {R"("xDir": true, "left": true)", {0.5f, 0.3f}, {-0.5f, 0.3f}, {-0.5f, 0.3f}},
        {R"("xDir": true, "left": true, "addValue": 3)", {0.5f, 0.3f}, {-2.5f, 0.3f}, {-0.5f, 0.3f}},
        {R"("xDir": true, "addValue": 2)", {0.5f, 0.3f}, {2.5f, 0.3f}, {1.5f, 0.3f}},
        {R"("yDir": true, "up": true)", {0.5f, 0.3f}, {0.5f, 1.3f}, {0.5f, 1.3f}},
        {R"("yDir": true, "addValue": 2)", {0.5f, 0.3f}, {0.5f, -1.7f}, {0.5f, -0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        loadElement({c.rest.x, c.rest.y, 1}, c.fields);
        auto at = [&](glm::vec2 p) {
            EXPECT_NEAR(position().x, p.x, 1e-3f);
            EXPECT_NEAR(position().y, p.y, 1e-3f);
        };
        at(c.waiting);
        EXPECT_FLOAT_EQ(element()->time, 1.0f) << "no time means 1 s";
        element()->CallStart();
        wait(0.5);
        at((c.waiting + c.rest) * 0.5f); // halfway on a linear ease
        // Together with the 0.5 s above this makes 1.05 s, a little over the 1 s slide, so that
        // the last frame has surely landed.
        wait(0.55);
        at(c.rest);
        element()->Reverse();
        wait(1.05);
        at(c.exit);
        // This run starts from the exit place. If the resting place were taken afresh from the
        // current position, the element would end in the wrong spot.
        element()->CallStart(); // the resting place is kept for the element's life
        wait(1.05);
        at(c.rest);
    }
}

// Both effects change the scale, and their amount is kept in _val. The pop grows from -0.1 to the
// scene's 0.2, while the pulse swings between 0.2 and 0.2 - 0.02 = 0.18.
TEST_F(UiMotion, PopAndPulseKeepTheirAmount) {
    loadElement({0.5f, 0.5f, 1}, R"("popup": true, "time": 0.5)");
    element()->CallStart();
    EXPECT_NEAR(scale().x, -0.1f, 1e-6f) << "a pop starts from -0.1 at once";
    EXPECT_FLOAT_EQ(element()->_val, -0.1f);
    wait(0.55);
    EXPECT_NEAR(scale().x, 0.2f, 1e-5f);
    EXPECT_NEAR(scale().y, 0.2f, 1e-5f);
    element()->CallStart();
    EXPECT_NEAR(scale().x, -0.1f, 1e-6f) << "and from the kept amount the next time";

    loadElement({0.5f, 0.5f, 1}, R"("scale": true, "loopType": "pingPong", "time": 0.5)");
    element()->CallStart();
    EXPECT_FLOAT_EQ(element()->_val, -0.02f);
    // There is no spare time in these waits, unlike those for one-way tweens: a ping-pong keeps
    // moving, and 0.05 s too many would shift the scale by 0.002, beyond the tolerance.
    wait(0.5);
    EXPECT_NEAR(scale().x, 0.18f, 1e-4f);
    wait(0.5);
    EXPECT_NEAR(scale().x, 0.2f, 1e-4f) << "ping-pong: back again";
    EXPECT_NEAR(scale().z, 1.0f, 1e-6f);
}

// The element waits at 0.5 - 2 = -1.5 with alpha 0 and fades in to 0.5 there. The delay of 5 s is
// longer than the whole fade-in check, so a fade that used it would still be at 0.
TEST_F(UiMotion, AFadingElementFadesInWhereItWaitsAndSlidesOutAsItFades) {
    loadElement({0.5f, 0.5f, 1}, R"("xDir": true, "left": true, "addValue": 2, "alphaFade": true, "delay": 5, "revdelay": 0.2)",
                "0");
    ASSERT_NEAR(position().x, -1.5f, 1e-5f);
    element()->CallStart();
    wait(0.15);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the fade-in waits revdelay, not delay";
    wait(1.15);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(position().x, -1.5f, 1e-5f) << "a fading element never slides in";
    element()->Reverse();
    wait(0.75); // revdelay + the 0.5 s fade-out
    EXPECT_NEAR(alpha(), 0.0f, 1e-4f);
    // Now 1.25 s have passed since Reverse, enough for a revdelay of 0.2 s and the default 1 s
    // slide from -1.5 to the exit at 0.5 - 1 = -0.5.
    wait(0.5);
    EXPECT_NEAR(position().x, -0.5f, 1e-4f) << "but it goes out to the exit place";
}

// One call plays both halves on different clocks: the way in runs on unscaled time, and the way
// out starts after time + 1 s = 1.5 s of game time.
TEST_F(UiMotion, CallWithReverseComesInWhileFrozenAndLeavesOnGameTime) {
    loadElement({0.5f, 0.5f, 1}, R"("xDir": true, "left": true, "time": 0.5)");
    frame();
    world->setTimeScale(0.0f);
    element()->CallWithReverse();
    wait(0.6);
    EXPECT_NEAR(position().x, 0.5f, 1e-4f) << "the slide-in ignores the frozen clock";
    // These 3 s are twice the 1.5 s pause, so a pause counted on the unscaled clock would have
    // ended by now.
    wait(3.0);
    EXPECT_NEAR(position().x, 0.5f, 1e-4f) << "the slide-out waits for game time";
    world->setTimeScale(1.0f);
    wait(1.4);
    EXPECT_NEAR(position().x, 0.5f, 1e-4f) << "time + 1 s has not passed yet";
    // This brings game time to 2.1 s since the thaw, past the 1.5 s pause and the 0.5 s slide out.
    wait(0.7);
    EXPECT_NEAR(position().x, -0.5f, 1e-4f);
}

// There is no CallStart here: directPlay alone must bring the element up from its waiting place at
// y = -0.5.
TEST_F(UiMotion, DirectPlayComesInByItself) {
    loadElement({0.5f, 0.5f, 1}, R"("yDir": true, "directPlay": true, "time": 0.5)");
    wait(0.6);
    EXPECT_NEAR(position().y, 0.5f, 1e-4f);
}

TEST_F(UiMotion, AGroupDrivesItsChildrenAndShowsItsBackdropWhileActive) {
    // The capture must exist before the scene runs, because the warning about the child without a
    // MoveUIBase is logged while the group collects its children.
    lw::LogCapture log;
    loadPlain(R"(
        {"name": "Backdrop", "scale": [1, 1, 1], "components": [{"type": "ScreenImage", "texture": "Black", "enabled": false}]},
        {"name": "Group", "components": [{"type": "ButtonAnims", "blackScreen": true, "_blackTexture": "Backdrop"}],
         "children": [
           {"name": "One", "position": [0.3, 0.5, 1], "components": [{"type": "MoveUIBase", "xDir": true, "left": true, "addValue": 2}]},
           {"name": "Label"},
           {"name": "Two", "position": [0.6, 0.5, 1], "components": [{"type": "MoveUIBase", "yDir": true, "up": true}]}
         ]})");
    frame();
    auto* group = component<ButtonAnims>("Group");
    ASSERT_EQ(group->_buttons.size(), 3u) << "one entry per direct child";
    EXPECT_EQ(group->_buttons[0].get(), component<MoveUIBase>("Group/One"));
    // A child without a MoveUIBase leaves an empty entry, so indices match the child order. Code
    // that walks _buttons must skip such entries, as ReverseAll and CallAllAnims do below.
    EXPECT_FALSE(group->_buttons[1]);
    EXPECT_TRUE(log.contains("child \"Label\" has no MoveUIBase")) << log.text();
    EXPECT_TRUE(component<lw::ScreenImage>("Backdrop")->enabled());

    // Elements that never came in go straight from their waiting place to the exit.
    group->ReverseAll();
    wait(1.05);
    // One waits at 0.3 - 2 = -1.7 and leaves to 0.3 - 1 = -0.7, so its move is visible. Two has no
    // addValue, so it waits and leaves at the same y, 0.5 + 1 = 1.5.
    EXPECT_NEAR(find("Group/One")->transform().position().x, -0.7f, 1e-4f) << "from -1.7";
    EXPECT_NEAR(find("Group/Two")->transform().position().y, 1.5f, 1e-4f);
    group->CallAllAnims();
    wait(1.05);
    EXPECT_NEAR(find("Group/One")->transform().position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(find("Group/Two")->transform().position().y, 0.5f, 1e-4f);

    // The backdrop must follow the group's active state at once; no frame runs between the switch
    // and the check.
    find("Group")->setActive(false);
    EXPECT_FALSE(component<lw::ScreenImage>("Backdrop")->enabled());
    find("Group")->setActive(true);
    EXPECT_TRUE(component<lw::ScreenImage>("Backdrop")->enabled());
}

TEST_F(UiMotion, TheSelfStartingElementSlidesInEvenWhileFrozen) {
    loadPlain(R"({"name": "E", "position": [0.5, 0.4, 1], "scale": [0.2, 0.2, 1], "components": [
        {"type": "ScreenImage", "texture": "White"},
        {"type": "UIAnimationForBetween", "yDir": true, "effectType": "linear", "alphaFade": true, "time": 0.5}]})");
    // Time is frozen before the first frame, so the element has to start itself without any game
    // time passing.
    world->setTimeScale(0.0f);
    frame();
    EXPECT_NEAR(position().y, -0.6f, 1e-4f) << "placed below, addValue 0 counting as 1";
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the fade starts from 0";
    wait(0.6);
    EXPECT_NEAR(position().y, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the fade-in runs on game time";
    world->setTimeScale(1.0f);
    wait(0.55);
    EXPECT_NEAR(alpha(), 0.5f, 1e-4f) << "back to where it was";
    // Frozen again, to show that the way out runs on the unscaled clock as the way in does.
    world->setTimeScale(0.0f);
    component<UIAnimationForBetween>("E")->ReverseAnimate();
    wait(0.55);
    EXPECT_NEAR(position().y, -0.6f, 1e-4f);
}

// The first part loads the menu once per stored sound setting; the second follows the intro in the
// world left by the last round, where sound is on.
TEST_F(UiMotion, MenuIntroSetsTheSoundAndBringsItsTitleAndButtonsIn) {
    struct Case {
        const char* stored; // null: no key
        float volume;
    };
    for (const Case& c : {Case{nullptr, 1.0f}, Case{"Off", 0.0f}, Case{"On", 1.0f}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        // A new store for each round keeps the previous round's Sound key from leaking in. It is
        // installed before the world is made, since loading the menu reads the setting and writes
        // On when there is none.
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        lw::Prefs::setInt("OneTimeSoundCheck", 1); // the canvas control's first-run set-up is done
        if (c.stored) lw::Prefs::setString("Sound", c.stored);
        world = std::make_unique<lw::World>(content.get());
        load("Menu");
        EXPECT_EQ(lw::Prefs::getString("Sound"), c.stored ? c.stored : "On");
        EXPECT_FLOAT_EQ(masterVolume(), c.volume);
    }
    frame();
    ASSERT_NE(AudioManager::_manager, nullptr) << "the sound holder is made when missing";
    auto* music = AudioManager::_manager->get<lw::AudioSource>();
    EXPECT_EQ(music->clip, "menuMusic");
    EXPECT_TRUE(music->isPlaying());

    struct Entrance {
        const char* path;
        float fromY;
    };
    // The menu's play button is a screen button with its own slide-in, so the
    // intro's Play is left empty there (and skipped).
    ASSERT_EQ(find("MenuCanvas/Play"), nullptr);
    const Entrance entrances[] = {{"MenuCanvas/Title", 1500}, {"MenuCanvas/Sound", -1500}, {"MenuCanvas/More", -1500}};
    for (const Entrance& e : entrances)
        EXPECT_FLOAT_EQ(find(e.path)->transform().position().y, e.fromY) << e.path << " waits at its start";
    // The title has landed by now, but More sets off 0.95 s later and has had only about 0.1 s, so
    // it has left -1500 without getting far.
    wait(0.05 + 1.0);
    EXPECT_NEAR(find("MenuCanvas/Title")->transform().position().y, 0.0f, 1e-3f);
    EXPECT_GT(find("MenuCanvas/More")->transform().position().y, -1500.0f);
    EXPECT_LT(find("MenuCanvas/More")->transform().position().y, -1000.0f) << "still on its way: 0.95 s later";
    // At about 2.05 s the late starters have had their full second as well, so all three must rest
    // at y = 0.
    wait(1.0);
    for (const Entrance& e : entrances) EXPECT_NEAR(find(e.path)->transform().position().y, 0.0f, 1e-3f) << e.path;
}

} // namespace
} // namespace laneway_test
