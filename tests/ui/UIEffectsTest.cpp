// UI effects on the frame clock: glow, blinking lights, pulsing colour,
// scrolling texture, frame animation and the sound button's picture.
#include "UiWorld.h"

#include "platform/gui/ScreenText.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/ColorValue.h"
#include "ui/SoundTextureChanger.h"
#include "ui/TextureAnimation.h"
#include "ui/UIAnimation.h"

namespace laneway_test {
namespace {

// The fixture adds a clock-driven loop to UiWorld. until takes an absolute game time, so the tests
// below can name moments counted from the scene's start, while wait takes a length. With the time
// scale at 0 game time stands still and until would loop for ever, so frozen stretches use wait.
// The 1e-9 keeps rounding in the summed frame times from costing an extra frame.
class UiEffects : public UiWorld {
protected:
    // Runs frames until game time reaches t (from the scene's start).
    void until(double t) {
        while (now() + 1e-9 < t) frame();
    }
    std::string picture(const std::string& path) const { return component<lw::ScreenImage>(path)->texture; }
};

// The checks sit on both sides of each expected swap, at just over 1 s and just over 2 s. The
// start picture is neither of the two glow pictures, which covers the case where there is nothing
// to swap from.
TEST_F(UiEffects, ThePlayButtonSwapsItsTwoPicturesAboutOnceASecond) {
    loadPlain(R"({"name": "Play", "components": [
        {"type": "ScreenImage", "texture": "Other"},
        {"type": "PlayButtonGlow", "_play": ["Glow0", "Glow1"], "_targetTexture": "Play"}]})");
    until(1.0);
    EXPECT_EQ(picture("Play"), "Other");
    until(1.05);
    EXPECT_EQ(picture("Play"), "Glow0") << "an image showing neither starts with the first";
    until(2.0);
    EXPECT_EQ(picture("Play"), "Glow0");
    until(2.1);
    EXPECT_EQ(picture("Play"), "Glow1");
    world->setTimeScale(0.0f);
    // A clock that ignored the freeze would fit about three swaps into these 3 s. Three is odd, so
    // the button would end on Glow0 and the check would catch it.
    wait(3.0);
    EXPECT_EQ(picture("Play"), "Glow1") << "frozen with the game";
    world->setTimeScale(1.0f);
    // Game time resumes from about 2.1, so the third swap falls due just after 3.0. The margin to
    // 3.2 leaves room for the small delay each swap adds.
    until(3.2);
    EXPECT_EQ(picture("Play"), "Glow0");
}

// Two forms are tested with the same delays: Lights has children and toggles the active state of
// the first, Lamp has none and toggles its own ScreenImage. Toggles come just after 2.0, 2.5, 3.0,
// 3.5 and 4.0 s, so an odd number of them means off and an even number means on.
TEST_F(UiEffects, LightsStartBlinkingAfterTheStartDelay) {
    loadPlain(R"({"name": "Lights", "components": [{"type": "LightsBlink", "waitDelay": 0.5, "startDelay": 2}],
                  "children": [{"name": "Bulbs"}, {"name": "Other"}]},
                 {"name": "Lamp", "components": [{"type": "ScreenImage", "texture": "White"},
                                                 {"type": "LightsBlink", "waitDelay": 0.5, "startDelay": 2}]})");
    auto lampLit = [&] { return component<lw::ScreenImage>("Lamp")->enabled(); };
    until(1.99);
    EXPECT_TRUE(active("Lights/Bulbs"));
    EXPECT_TRUE(lampLit());
    until(2.01); // the start flag is set in this frame; the first toggle comes in the next
    until(2.04);
    EXPECT_FALSE(active("Lights/Bulbs")) << "the first toggle switches the target off";
    EXPECT_TRUE(active("Lights/Other")) << "only the first child blinks";
    EXPECT_FALSE(lampLit());
    // The 0.5 s wait counts from the first toggle, which itself came a little after 2.0, so at 2.5
    // the second one is still to come.
    until(2.5);
    EXPECT_FALSE(active("Lights/Bulbs"));
    until(2.6);
    EXPECT_TRUE(active("Lights/Bulbs"));
    until(3.1);
    EXPECT_FALSE(active("Lights/Bulbs"));
    // A lamp without children blinks its own picture and keeps going.
    EXPECT_TRUE(active("Lamp"));
    // Only the image component is switched off. The Lamp object stays active, as the line above
    // checks, and the later checks at 3.6 and 4.15 show that the blinking goes on.
    EXPECT_FALSE(lampLit());
    until(3.6);
    EXPECT_TRUE(lampLit());
    until(4.15);
    EXPECT_FALSE(lampLit());
}

// The camera's ColorValue has no text target and colours the background, while the other one names
// its own ScreenText. Red rises from 0 to 1 in 3 s and is back at 0 after 6 s.
TEST_F(UiEffects, RedPulsesUpAndDownOnTheCameraOrTheText) {
    loadPlain(R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
                  {"type": "ColorValue", "blinkRed": true, "_green": {"colorVal": 0.25}, "_blue": {"colorVal": 0.75}}]},
                 {"name": "Text", "components": [{"type": "ScreenText", "text": "x"},
                  {"type": "ColorValue", "_red": {"colorVal": 0.1}, "_textTarget": "Text"}]})");
    auto background = [&] { return component<lw::Camera>("Camera")->backgroundColor; };
    frame();
    EXPECT_FLOAT_EQ(background().r, 0.0f);
    // This is read before the next frame, because that frame applies this value and then works out
    // a new one.
    const float workedOut = component<ColorValue>("Camera")->_red.colorVal;
    EXPECT_GT(workedOut, 0.0f);
    frame();
    EXPECT_FLOAT_EQ(background().r, workedOut) << "the colour applied is the one worked out a frame earlier";
    EXPECT_FLOAT_EQ(background().g, 0.25f) << "green and blue keep their scene values";
    EXPECT_FLOAT_EQ(background().b, 0.75f);
    EXPECT_FLOAT_EQ(background().a, 1.0f);
    until(3.0);
    // The extra frame makes up for the one-frame lag, so that the colour worked out at about 3 s
    // is the one on the camera.
    frame();
    EXPECT_NEAR(background().r, 1.0f, 0.01f);
    until(6.0);
    frame();
    EXPECT_NEAR(background().r, 0.0f, 0.01f);
    // The text has no blinkRed, so its red is still 0.1 after 6 s. Green and blue, which the scene
    // leaves out, count as 0, and alpha is 1.
    EXPECT_EQ(component<lw::ScreenText>("Text")->color, lw::Color(0.1f, 0.0f, 0.0f, 1.0f));
}

// The offset is game time times scrollSpeed and is not wrapped into 0 to 1: after 4 s Road stands
// at 4 x 0.5 = 2 and Both at 4 x 1 = 4.
TEST_F(UiEffects, TheTextureScrollsOnThisRendererOnly) {
    const std::string material = R"("materials": [{"texture": "White"}])";
    loadPlain(R"({"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "cube", )" + material +
              R"(}, {"type": "TextureAnimation", "xAxis": true, "scrollSpeed": 0.5}]},
                 {"name": "Both", "components": [{"type": "MeshRenderer", "mesh": "cube", )" + material +
              R"(}, {"type": "TextureAnimation", "xAxis": true, "yAxis": true, "scrollSpeed": 1}]},
                 {"name": "Still", "components": [{"type": "MeshRenderer", "mesh": "cube", )" + material +
              R"(}]},
                 {"name": "Bare", "components": [{"type": "TextureAnimation", "xAxis": true, "scrollSpeed": 1}]})");
    until(4.0);
    const glm::vec2 road = component<lw::MeshRenderer>("Road")->material(0).mainTextureOffset;
    EXPECT_NEAR(road.x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(road.y, 0.0f);
    const glm::vec2 both = component<lw::MeshRenderer>("Both")->material(0).mainTextureOffset;
    EXPECT_FLOAT_EQ(both.x, 0.0f) << "with both axes the y scroll wins";
    EXPECT_NEAR(both.y, 4.0f, 1e-4f);
    // The shared material is read here, not the renderer's own, since a scroll written to the
    // shared one would move every renderer that uses it.
    EXPECT_EQ(component<lw::MeshRenderer>("Still")->sharedMaterial(0).mainTextureOffset, glm::vec2(0.0f))
        << "a renderer sharing the material stays still";
    EXPECT_FLOAT_EQ(component<TextureAnimation>("Bare")->offset, 0.0f) << "no renderer: nothing happens";
}

// The scene sets no delay, so the component's own 0.1 s per picture applies. The four cases cover
// a single run, a loop, a sprite target and an animation that is not started.
TEST_F(UiEffects, FrameAnimationShowsEachFrameForItsDelay) {
    const std::string frames = R"("_loading": ["F0", "F1", "F2", "F3"])";
    loadPlain(R"({"name": "Once", "components": [{"type": "ScreenImage"},
                  {"type": "UIAnimation", "fromStart": true, )" + frames + R"(}]},
                 {"name": "Looping", "components": [{"type": "ScreenImage"},
                  {"type": "UIAnimation", "fromStart": true, "loop": true, )" + frames + R"(}]},
                 {"name": "Sprite", "components": [{"type": "SpriteRenderer"},
                  {"type": "UIAnimation", "fromStart": true, "sprites": true, "_spriteTarget": "Sprite", )" +
              frames + R"(}]},
                 {"name": "Idle", "components": [{"type": "ScreenImage"},
                  {"type": "UIAnimation", )" + frames + "}]}");
    frame();
    // The start is taken after the first frame, which sets the animations going, so the stops
    // count from there.
    const double start = now();
    struct Stop {
        double at;
        const char* once;
        const char* looping;
    };
    // Each stop lies in the middle of a picture's 0.1 s, so a late frame does not change the
    // result. At 0.95 s nine steps have passed: the loop shows 9 mod 4 = 1, F1, while the single
    // run stays on its last picture, F3.
    const Stop stops[] = {{0.05, "F0", "F0"}, {0.15, "F1", "F1"}, {0.25, "F2", "F2"},
                          {0.35, "F3", "F3"}, {0.45, "F3", "F0"}, {0.95, "F3", "F1"}};
    for (const Stop& s : stops) {
        until(start + s.at);
        EXPECT_EQ(picture("Once"), s.once) << s.at << " s: the own object stands in for a missing target";
        EXPECT_EQ(picture("Looping"), s.looping) << s.at << " s";
        EXPECT_EQ(component<lw::SpriteRenderer>("Sprite")->sprite, s.once) << s.at << " s";
    }
    EXPECT_EQ(picture("Idle"), "") << "without fromStart it waits to be started";
    auto* idle = component<UIAnimation>("Idle");
    idle->ChangeTexture(2);
    EXPECT_EQ(picture("Idle"), "F2");
    // AnimateTexture shows the first picture at once, without a frame in between. Had the frozen
    // second below counted, this unlooped animation would have run on to F3.
    idle->AnimateTexture();
    EXPECT_EQ(picture("Idle"), "F0");
    world->setTimeScale(0.0f);
    wait(1.0);
    EXPECT_EQ(picture("Idle"), "F0") << "frozen with the game";
}

TEST_F(UiEffects, TheSoundButtonShowsTheOffPictureWhileSoundIsOn) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        // The stored switch decides, whatever the copy in memory said before.
        lw::Prefs::setString("Sound", muted ? "Off" : "On");
        // The copy in memory is set to the opposite of the stored value, so a component that
        // trusted it would fail in both rounds. Both must be set before the scene loads.
        StaticVariables::soundOff = !muted;
        loadPlain(R"({"name": "SOUND", "components": [{"type": "ScreenImage"}]},
                     {"name": "AudioEffect", "components": [{"type": "SoundTextureChanger",
                      "_soundOFF": "RoundSoundOn", "_soundON": "RoundSoundOff", "_target": "SOUND"}]})");
        frame();
        // The picture in _soundOFF belongs to sound being on, and the one in _soundON to sound
        // being muted. Swapping the two fields in a scene would turn the button's meaning round.
        EXPECT_EQ(picture("SOUND"), muted ? "RoundSoundOff" : "RoundSoundOn");
        EXPECT_FLOAT_EQ(masterVolume(), muted ? 0.0f : 1.0f);
    }
}

} // namespace
} // namespace laneway_test
