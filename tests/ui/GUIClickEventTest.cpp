// Screen buttons: hit tests, press feedback, the click lock, the back key and
// sizing for the device, all through touches in the frame loop.
#include "UiWorld.h"

#include "platform/gui/ScreenText.h"
#include "platform/gui/UILabel.h"
#include "ui/Toast.h"

#include <sstream>

namespace laneway_test {
namespace {

// A 200 x 100 button image at a viewport point; `object` and `image` add keys.
std::string button(const std::string& name, float x, float y, float z, const std::string& object = "",
                   const std::string& image = "", const std::string& children = "") {
    // The extra keys are put in with a comma before them only when they are not empty, so callers
    // pass them without a leading comma. The position is the image's lower left corner: on an 800
    // x 1280 screen 0.25, 0.5 is pixel 200, 640. The scale is 0, 0 because the size of a screen
    // image comes from its inset.
    std::ostringstream s;
    s << R"({"name": ")" << name << R"(", "position": [)" << x << ", " << y << ", " << z << R"(], "scale": [0, 0, 1])"
      << (object.empty() ? "" : ", " + object) << R"(, "components": [{"type": "ScreenImage", "texture": "Btn")"
      << (image.empty() ? "" : ", " + image) << "}]" << (children.empty() ? "" : R"(, "children": [)" + children + "]")
      << "}";
    return s.str();
}

// The screen-button arrangement written out in parts, with this handler's settings.
std::string buttonsWith(const std::string& settings) {
    // The settings follow a comma, so there must be at least one key, again without a comma of its
    // own.
    return R"({"name": "ScreenButtons", "children": [
        {"template": "ui/parts/GUIClickEvents", "components": [{"type": "GUIClickEvent", )" +
           settings + R"(}]},
        {"template": "ui/parts/SelectionEffect"}, {"template": "ui/parts/AudioEffect"}]})";
}

// The names that reached the command table, in order.
std::vector<std::string> reported(const lw::LogCapture& log) {
    // Keeps the lines that begin with "[ui] " and are no errors, and cuts those five characters:
    // "[ui] A" gives "A". It reads the whole log each time, so a second call on the same capture
    // returns the earlier clicks as well.
    std::vector<std::string> out;
    std::istringstream in(log.text());
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[ui] ", 0) == 0 && line.find("error:") == std::string::npos) out.push_back(line.substr(5));
    return out;
}

class ScreenButtons : public UiWorld {
protected:
    // The base sets up the world first; the texture that every button() image names is added after
    // that.
    void SetUp() override {
        UiWorld::SetUp();
        texture("Btn", 200, 100);
    }
};

// A at x 200..400, y 640..740; B (x 300..500) overlaps its right half.
constexpr float ax = 0.25f, bx = 0.375f, row = 0.5f;
// For images that are never sized: the size a sized one gets on this screen.
const std::string authoredSize = R"("pixelInset": {"x": 0, "y": 0, "width": 200, "height": 100})";

TEST_F(ScreenButtons, TheTopMostImageUnderTheFingerIsClicked) {
    struct Case {
        const char* what;
        std::string objects;
        glm::vec2 tap;
        const char* clicked;          // null: nothing reported
        const char* switched = nullptr; // an object switched after activation...
        bool on = false;                // ...to this

    };
    // Inside both A (200 to 400) and B (300 to 500), so the result shows which of the two wins.
    const glm::vec2 both{350, 690};
    const std::string a = button("A", ax, row, 1);
    // Edges are half open: 200 hits and 400 does not, though 399.9 does, so two images side by
    // side never share a point. The NotUi image brings its own size because images with that tag
    // are left unsized and would otherwise have no area to hit.
    const Case cases[] = {
        {"alone", a, {250, 690}, "A"},
        {"greater depth wins", a + "," + button("B", bx, row, 2), both, "B"},
        {"greater depth wins from earlier in the list", button("A", ax, row, 3) + "," + button("B", bx, row, 2), both,
         "A"},
        {"equal depth: the earlier entry", a + "," + button("B", bx, row, 1), both, "A"},
        {"tag BG is never hit", a + "," + button("B", bx, row, 2, R"("tag": "BG")"), both, "A"},
        {"tag Blood is never hit", a + "," + button("B", bx, row, 2, R"("tag": "Blood")"), both, "A"},
        {"tag DontSelect is a button", a + "," + button("B", bx, row, 2, R"("tag": "DontSelect")"), both, "B"},
        {"tag NotUi is a button", a + "," + button("B", bx, row, 2, R"("tag": "NotUi")", authoredSize), both, "B"},
        {"a BOARD over a button takes the release", a + "," + button("BOARD", bx, row, 2), both, nullptr},
        {"a LOCK over a button swallows the press", a + "," + button("LOCK", bx, row, 2), both, nullptr},
        {"alpha 0 is never hit", a + "," + button("B", bx, row, 2, "", R"("color": [0.5, 0.5, 0.5, 0])"), both, "A"},
        {"a disabled image is never hit", a + "," + button("B", bx, row, 2, "", R"("enabled": false)"), both, "A"},
        {"a parent switched off", a + R"(, {"name": "Panel", "children": [)" + button("B", bx, row, 2) + "]}", both, "A",
         "Panel", false},
        {"the image's own object switched off", a + "," + button("B", bx, row, 2), both, "A",
         "B", false},
        {"a LOCK switched off no longer swallows", a + "," + button("LOCK", bx, row, 2), both, "A",
         "LOCK", false},
        {"a panel off at activation has no buttons", a + R"(, {"name": "Panel", "active": false, "children": [)" +
                                                         button("B", bx, row, 2) + "]}",
         both, "A", "Panel", true},
        {"the left edge is inside", a, {200, 690}, "A"},
        {"the bottom edge is inside", a, {250, 640}, "A"},
        {"the right edge is outside", a, {400, 690}, nullptr},
        {"just left of the right edge", a, {399.9f, 690}, "A"},
        {"the top edge is outside", a, {250, 740}, nullptr},
        {"just below the top edge", a, {250, 739.9f}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScreen(c.objects);
        // Done after the buttons were collected. A collected image must be passed over once it is
        // switched off, yet an image that was off at collection stays unknown even when it is
        // switched on.
        if (c.switched) find(c.switched)->setActive(c.on);
        lw::LogCapture log;
        tapAt(c.tap.x, c.tap.y);
        // The whole list is compared, so a click reported twice fails as well as a missing one.
        const std::vector<std::string> expected =
            c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{};
        EXPECT_EQ(reported(log), expected);
    }
}

TEST_F(ScreenButtons, PressFeedbackShowsWhileHeldAndTheSameRestoreFollowsEveryMode) {
    struct Case {
        const char* what;
        std::string settings;
        std::string tag;
        glm::vec3 pressedScale;
        float pressedAlpha;
        bool overlay;
    };
    // An untouched image has scale 0, 0 and alpha 0.5, so each mode shows by what it changes:
    // shrink alters the scale, fade takes the alpha to 0.1, and the overlay leaves both alone. The
    // DontSelect case has the shrink switched on as well and must still only dim, to 0.25.
    const Case cases[] = {
        {"shrink", R"("popupEffect": true)", "", {-0.02f, -0.02f, 1}, 0.5f, false},
        {"fade", R"("popupEffect": false, "alphaFadeEffect": true)", "", {0, 0, 1}, 0.1f, false},
        {"DontSelect dims before any mode", R"("popupEffect": true)", R"("tag": "DontSelect")", {0, 0, 1}, 0.25f,
         false},
        {"selection overlay", R"("popupEffect": false)", "", {0, 0, 1}, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadScreen(button("A", ax, row, 1, c.tag), buttonsWith(c.settings));
        lw::ScreenImage* a = image("A");
        // Looked up before the press, because a press moves the overlay under the button and this
        // path would no longer lead to it.
        lw::ScreenImage* overlay = image("ScreenButtons/SelectionEffect");
        ASSERT_TRUE(overlay);
        EXPECT_FALSE(overlay->enabled()) << "the overlay is off until a press";
        lw::LogCapture log;
        press(250, 690);
        EXPECT_EQ(a->transform().localScale(), c.pressedScale);
        EXPECT_FLOAT_EQ(a->color.a, c.pressedAlpha);
        EXPECT_EQ(overlay->enabled(), c.overlay);
        if (c.overlay) {
            // As a child of the pressed button at local depth 10, the overlay lands in front of it
            // without knowing the button's own depth.
            EXPECT_EQ(overlay->object().parent(), &a->object());
            EXPECT_EQ(overlay->transform().localPosition(), glm::vec3(0, 0, 10));
            EXPECT_EQ(overlay->screenRect(), a->screenRect()) << "it covers the button exactly";
            EXPECT_GT(overlay->depth(), a->depth()) << "and is drawn in front of it";
        }
        release(250, 690);
        // The restored scale is 0.001, not the 0 from the scene. Other tests rely on that
        // difference to tell a button that was pressed and let go from one never pressed.
        EXPECT_EQ(a->transform().localScale(), glm::vec3(0.001f, 0.001f, 1));
        EXPECT_EQ(a->color, lw::Color(0.5f, 0.5f, 0.5f, 0.5f));
        EXPECT_FALSE(overlay->enabled());
        EXPECT_EQ(reported(log), std::vector<std::string>{"A"}) << "every mode reports the click";
        EXPECT_FALSE(buttons()->_ref) << "the record is cleared after a reported release";
    }
}

// A covers 200 to 400 and B 600 to 800. The finger goes from A over the gap at 450 onto B at 650
// and lifts there, so a click on either name would be wrong.
TEST_F(ScreenButtons, SlidingOffTheButtonBeforeLiftingClicksNothing) {
    loadScreen(button("A", ax, row, 1) + "," + button("B", 0.75f, row, 1));
    lw::LogCapture log;
    press(250, 690);
    slide(450, 690);
    slide(650, 690);
    release(650, 690);
    EXPECT_TRUE(reported(log).empty()) << log.text();
    EXPECT_EQ(image("A")->transform().localScale(), glm::vec3(0.001f, 0.001f, 1)) << "the pressed button is restored";
    EXPECT_EQ(image("B")->transform().localScale(), glm::vec3(0, 0, 1)) << "the other was never pressed";
    // Pressing elsewhere and lifting on a button is no click either.
    press(650, 100);
    // The press at height 100 lies far below the row of buttons, so nothing was recorded for this
    // release to match.
    release(250, 690);
    EXPECT_TRUE(reported(log).empty()) << log.text();
}

TEST_F(ScreenButtons, TheClickLockHoldsReleasesBackForOneSecondOfGameTime) {
    loadScreen(button("A", ax, row, 1));
    GUIClickEvent* events = buttons();
    // Commands take the lock through the table's static reference, so it has to point at the
    // handler of the scene just loaded.
    ASSERT_EQ(ClickEventManager::_events.get(), events) << "the table found this scene's buttons";
    lw::LogCapture log;
    ClickEventManager::TakeClickLock(); // what a lock-taking command does
    // Leaves the press and release below in the middle of the lock's second.
    wait(0.5);
    press(250, 690);
    // The lock holds back the visible effect but not the record, which is why the scale and the
    // reference are checked apart.
    EXPECT_EQ(image("A")->transform().localScale(), glm::vec3(0, 0, 1)) << "no shrink while locked";
    EXPECT_EQ(events->_ref.get(), find("A")) << "but the press is recorded";
    release(250, 690);
    EXPECT_TRUE(reported(log).empty());
    EXPECT_EQ(events->_ref.get(), find("A")) << "a held-back release keeps the record";
    // The release sets the resting scale although nothing had shrunk, so restoring does not depend
    // on the press having shown anything.
    EXPECT_EQ(image("A")->transform().localScale(), glm::vec3(0.001f, 0.001f, 1)) << "the feedback is restored";
    backKey();
    backKey();
    EXPECT_EQ(reported(log), (std::vector<std::string>{"BackFromOutSide", "BackFromOutSide"}))
        << "the back key is never held back";

    wait(0.5); // 1 s since the lock
    tapAt(250, 690);
    // Only the last entry is compared, since the two back keys are already in the log.
    EXPECT_EQ(reported(log).back(), "A");
    // The flag is the lock itself. It has run out, and the tap just made did not take it again, so
    // not every reported click locks.
    EXPECT_FALSE(events->clickedNow);
}

TEST_F(ScreenButtons, TheLockStandsStillWhileTheGameIsFrozen) {
    loadScreen(button("A", ax, row, 1));
    lw::LogCapture log;
    ClickEventManager::TakeClickLock();
    world->setTimeScale(0.0f);
    // Three seconds would be ample for a lock that ran on real time.
    wait(3.0);
    tapAt(250, 690);
    EXPECT_TRUE(reported(log).empty()) << "a paused game keeps the lock";
    world->setTimeScale(1.0f);
    // Only running time counts: 0.9 s is still short of the second, and the further 0.2 s below
    // takes it past.
    wait(0.9);
    tapAt(250, 690);
    EXPECT_TRUE(reported(log).empty());
    wait(0.2);
    tapAt(250, 690);
    EXPECT_EQ(reported(log), std::vector<std::string>{"A"});
}

TEST_F(ScreenButtons, ADoubleTapOnALockingCommandRunsItOnce) {
    loadScreen(button("next", ax, row, 1));
    lw::LogCapture log;
    // Both fingers lie inside the same button and lift in the same frame. The first release runs
    // the command, which takes the lock, and the second is then held back.
    builder.touchDown(0, {250, 690});
    builder.touchDown(1, {260, 700});
    frame();
    builder.touchUp(0, {250, 690});
    builder.touchUp(1, {260, 700});
    frame();
    EXPECT_EQ(reported(log), std::vector<std::string>{"next"});
    EXPECT_EQ(world->sceneName(), "Loading");
    // The one command that ran asked the loading screen for the garage.
    EXPECT_EQ(Loading::levelname, "Garage");
}

// A button bound in scene data runs its operation on its target and not the
// command table's row of the same name; with takeLock a double tap runs it once.
TEST_F(ScreenButtons, ABoundButtonRunsItsOwnOperationInsteadOfTheCommandTable) {
    // The toast finds its panel and label by path from the top of the scene, so the names here and
    // in the component must agree. The label's "authored" text shows whether a case replaced it.
    const std::string note = R"({"name": "Note", "components": [{"type": "Canvas"},
        {"type": "Toast", "panel": "Note/Panel", "label": "Note/Panel/Text"}], "children": [
        {"name": "Panel", "children": [{"name": "Text", "components": [{"type": "UILabel", "text": "authored"}]}]}]})";
    struct Case {
        const char* binding;
        bool shown, locked;
        const char* text;
    };
    // The second case gives no argument, so the label keeps its text, and it is the only one to
    // take the lock. The third logs an error and stops there: a broken binding must not fall back
    // to the command table either.
    const Case cases[] = {
        {R"({"type": "ButtonBinding", "target": "Note", "operation": "Show", "argument": "HELLO"})", true, false, "HELLO"},
        {R"({"type": "ButtonBinding", "target": "Note", "operation": "Show", "takeLock": true})", true, true, "authored"},
        {R"({"type": "ButtonBinding", "operation": "Show"})", false, false, "authored"}, // no target: an error, nothing else
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // "Home" alone would open the menu through the loading screen.
        const std::string home = R"({"name": "Home", "position": [0.25, 0.5, 1], "scale": [0, 0, 1], "components": [
            {"type": "ScreenImage", "texture": "Btn"}, )" + std::string(c.binding) + "]}";
        // The button sits where A does in the other tests, so the same tap reaches it.
        loadScreen(note + ", " + home);
        lw::LogCapture log;
        tapAt(250, 690);
        EXPECT_EQ(active("Note/Panel"), c.shown);
        EXPECT_EQ(component<lw::UILabel>("Note/Panel/Text")->text, c.text);
        EXPECT_EQ(buttons()->clickedNow, c.locked);
        // An error is expected exactly when nothing could be shown, so a working binding must also
        // leave the log without one.
        EXPECT_EQ(log.contains("error:"), !c.shown) << log.text();
        // A scene change takes effect at the end of a frame; without this one, a wrongly run
        // "Home" might not show yet.
        frame();
        EXPECT_EQ(world->sceneName(), "UiTest") << "the command table's \"Home\" did not run";
        if (c.locked) {
            // Hidden directly, not through a button, so that the next tap would bring the panel
            // back if the lock let it through.
            component<Toast>("Note")->Hide();
            tapAt(250, 690);
            EXPECT_FALSE(active("Note/Panel")) << "held back by the lock";
        }
    }
}

TEST_F(ScreenButtons, TheBackKeyReportsEvenWithNothingTouched) {
    loadScreen(button("A", ax, row, 1));
    lw::LogCapture log;
    backKey();
    EXPECT_EQ(reported(log), std::vector<std::string>{"BackFromOutSide"});
}

TEST_F(ScreenButtons, ClickSound) {
    // A lock lying over a button is silent; the button beneath still clicks once.
    loadScreen(button("A", ax, row, 1) + "," + button("LOCK", bx, row, 2));
    // Loading may have made sounds of its own; only those of the press are to be counted.
    sound->clearEvents();
    press(350, 690);
    EXPECT_EQ(clicks(), 1);
    release(350, 690);

    // Images under a parent restart the click for each hit; top-level ones
    // leave a click that is already sounding alone.
    const std::string pair = button("A", ax, row, 1) + "," + button("B", bx, row, 2);
    // The point hits both images, and the sound follows every image hit rather than only the front
    // one that would be clicked: two under a parent give two clicks.
    loadScreen(R"({"name": "Panel", "children": [)" + pair + "]}");
    sound->clearEvents();
    press(350, 690);
    EXPECT_EQ(clicks(), 2);
    release(350, 690);
    loadScreen(pair);
    sound->clearEvents();
    press(350, 690);
    EXPECT_EQ(clicks(), 1);
}

// ---- sizing for the device -----------------------------------------------------------

TEST_F(ScreenButtons, ImagesAndTextsAreSizedForTheScreenOnTheFirstFrame) {
    // Set before loading, because the sizes are worked out on the first frame.
    setScreen(1080, 1920);
    texture("Wide", 1600, 640);
    texture("Web1280", 1280, 720);
    texture("Web1024", 1024, 768);
    // Odd numbers that no sizing would give. A sized image ends with x and y at 0, so one that
    // still shows 5, 6, 7, 8 was left alone.
    const std::string inset = R"("pixelInset": {"x": 5, "y": 6, "width": 7, "height": 8})";
    // An empty texture name makes an image with no texture size to work from, which is the "Bare"
    // case.
    auto img = [&](const char* name, const char* tex, const std::string& object = "") {
        return std::string(R"({"name": ")") + name + R"(", "scale": [0, 0, 1])" + (object.empty() ? "" : ", " + object) +
               R"(, "components": [{"type": "ScreenImage", "texture": ")" + tex + R"(", )" + inset + "}]}";
    };
    const std::string objects =
        img("Wide", "Wide") + "," + img("NotUi", "Wide", R"("tag": "NotUi")") + "," + img("Bare", "") + "," +
        img("Hidden", "Wide", R"("active": false)") + "," + img("Web1280", "Web1280") + "," +
        img("Web1024", "Web1024") + "," +
        R"({"name": "Label", "components": [{"type": "ScreenText", "text": "x", "fontSize": 30}]})";
    struct Expect {
        const char* image;
        lw::Rect inset;
    };
    const lw::Rect authored{5, 6, 7, 8};
    // Width and height scale apart, by 1080 / 800 = 1.35 and 1920 / 1280 = 1.5. In the device
    // build Web1280 thus becomes 1728 x 1080 and Web1024 1382.4 x 1152, while in the web build
    // both come out at 960 x 600. The other rows must not depend on the build.
    for (bool web : {false, true}) {
        SCOPED_TRACE(web ? "web build" : "device build");
        loadScreen(objects, buttonsWith(std::string(R"("_webBuild": )") + (web ? "true" : "false")));
        const Expect expects[] = {
            {"Wide", {0, 0, 2160, 960}}, // 1600 / 800 x 1080, 640 / 1280 x 1920
            {"NotUi", authored},
            {"Bare", authored},
            {"Hidden", authored}, // not collected: never sized
            {"Web1280", web ? lw::Rect{0, 0, 960, 600} : lw::Rect{0, 0, 1728, 1080}},
            {"Web1024", web ? lw::Rect{0, 0, 960, 600} : lw::Rect{0, 0, 1382.4f, 1152}},
        };
        for (const Expect& e : expects) {
            const lw::Rect r = image(e.image)->pixelInset;
            EXPECT_FLOAT_EQ(r.x, e.inset.x) << e.image;
            EXPECT_FLOAT_EQ(r.y, e.inset.y) << e.image;
            EXPECT_FLOAT_EQ(r.width, e.inset.width) << e.image;
            EXPECT_FLOAT_EQ(r.height, e.inset.height) << e.image;
        }
        // 30 x 1.35 is 40.5, and the fraction is dropped.
        EXPECT_EQ(component<lw::ScreenText>("Label")->fontSize, 40) << "30 on a 1080-pixel screen";
        frame(3);
        EXPECT_FLOAT_EQ(image("Wide")->pixelInset.width, 2160) << "sized once";
    }
}

TEST_F(ScreenButtons, TextSizesFollowTheScreenWidthAndTakeTheNewFont) {
    struct Case {
        int screenWidth;
        int fontSize;
        int expected;
    };
    // Only the width counts: at 800 the factor is 1 although the height is 1920. Fractions are
    // cut, not rounded, as 44 x 0.9 = 39.6 shows by giving 39. A size of 0 stays 0.
    const Case cases[] = {{1080, 30, 40}, {800, 30, 30}, {720, 44, 39}, {1440, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        setScreen(c.screenWidth, 1920);
        loadScreen(R"({"name": "Label", "components": [{"type": "ScreenText", "text": "x", "fontSize": )" +
                       std::to_string(c.fontSize) + "}]}",
                   buttonsWith(R"("_newFont": "headline")"));
        const lw::ScreenText* text = component<lw::ScreenText>("Label");
        EXPECT_EQ(text->fontSize, c.expected);
        EXPECT_EQ(text->font, "headline");
    }
}

TEST_F(ScreenButtons, ANewScreenSizeSizesEverythingAgainFromTheAuthoredSizes) {
    // A browser toolbar taking 844 down to 740, then a window back to the
    // first size: each time as if the screen had just opened, never compounding.
    setScreen(1080, 1920);
    texture("Wide", 1600, 640);
    loadScreen(R"({"name": "Wide", "scale": [0, 0, 1], "components": [{"type": "ScreenImage", "texture": "Wide"}]},
                  {"name": "Label", "components": [{"type": "ScreenText", "text": "x", "fontSize": 30}]})");
    struct Step {
        int width, height;
        float imageWidth, imageHeight;
        int fontSize;
    };
    // The second step changes only the height, to 640 x 1680 / 1280 = 840, and must leave the font
    // at 40; scaling the already scaled 40 once more would give 54. The last step repeats the
    // first and must give the same numbers after the smaller screen.
    const Step steps[] = {{1080, 1920, 2160, 960, 40}, {1080, 1680, 2160, 840, 40}, {720, 1280, 1440, 640, 27},
                          {1080, 1920, 2160, 960, 40}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        setScreen(s.width, s.height);
        // The new size is picked up by the frame loop, so the images are read only after a frame.
        frame();
        EXPECT_FLOAT_EQ(image("Wide")->pixelInset.width, s.imageWidth);
        EXPECT_FLOAT_EQ(image("Wide")->pixelInset.height, s.imageHeight);
        EXPECT_EQ(component<lw::ScreenText>("Label")->fontSize, s.fontSize);
    }
}

// The order comes from the command table and not from the scene: in the first case "resume" is
// listed first in the scene and still loses. A button at 1.2 of the width starts at pixel 960 of
// 800, out of reach of a finger, so Enter may not press it either.
TEST_F(ScreenButtons, EnterPressesTheFirstMainButtonThatATapWouldClick) {
    struct Case {
        const char* what;
        std::string objects;
        std::vector<std::string> reported;
    };
    // Names of the command table's list, in its order, whose commands do
    // nothing here (no garage, no drive).
    const Case cases[] = {
        {"the first listed of those showing", button("resume", ax, row, 1) + "," + button("CarSelectionPlay", ax, 0.3f, 1),
         {"CarSelectionPlay"}},
        {"one under another image is passed over", button("MissionPlay", ax, row, 1) + "," + button("Cover", ax, row, 2) + "," +
                                                        button("resume", ax, 0.3f, 1),
         {"resume"}},
        {"one slid off the screen is passed over",
         button("MissionPlay", 1.2f, row, 1) + "," + button("resume", ax, 0.3f, 1), {"resume"}},
        {"one switched off is passed over", button("MissionPlay", ax, row, 1, R"("active": false)") + "," +
                                                 button("resume", ax, 0.3f, 1),
         {"resume"}},
        {"none listed: nothing", button("Other", ax, row, 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The shrink effect makes the press visible, which the check on the scale below needs.
        loadScreen(c.objects, buttonsWith(R"("popupEffect": true)"));
        lw::LogCapture log;
        builder.keyDown(lw::Key::Enter);
        frame();
        // The expected name is also the name of the button, so it serves to find the image that
        // should be held down.
        if (!c.reported.empty()) {
            EXPECT_FLOAT_EQ(image(c.reported[0].c_str())->object().transform().localScale().x, -0.02f)
                << "pressed while Enter is held";
        }
        EXPECT_TRUE(reported(log).empty()) << "the click comes at the release";
        builder.keyUp(lw::Key::Enter);
        frame();
        EXPECT_EQ(reported(log), c.reported);
    }
    // Down and up between two frames is one click.
    loadScreen(button("MissionPlay", ax, row, 1));
    lw::LogCapture log;
    builder.keyDown(lw::Key::Enter);
    // Both events arrive before any frame runs, so a handler that looked only at whether the key
    // is down at the frame would miss them.
    builder.keyUp(lw::Key::Enter);
    frame();
    EXPECT_EQ(reported(log), std::vector<std::string>{"MissionPlay"});
}

// With this setting nothing is collected from the scene; until AddButton is called the image is
// neither sized nor clickable.
TEST_F(ScreenButtons, ManualButtonsStartEmptyAndWorkOnceAdded) {
    loadScreen(button("A", ax, row, 1), buttonsWith(R"("manualButtonAdd": true)"));
    GUIClickEvent* events = buttons();
    EXPECT_TRUE(events->_textures.empty());
    EXPECT_EQ(image("A")->pixelInset.width, 0) << "not collected, not sized";
    lw::LogCapture log;
    tapAt(250, 690);
    EXPECT_TRUE(reported(log).empty());
    events->AddButton(image("A"));
    // On this 800-pixel-wide screen the factor is 1, so the width is that of the texture. An image
    // added late must be sized at once, since the sizing of the first frame is over.
    EXPECT_EQ(image("A")->pixelInset.width, 200) << "sized when added after the first frame";
    tapAt(250, 690);
    EXPECT_EQ(reported(log), std::vector<std::string>{"A"});
}

TEST_F(ScreenButtons, ReactivationCollectsWhatIsShowingThen) {
    loadScreen(button("A", ax, row, 1) + R"(, {"name": "Panel", "active": false, "children": [)" +
               button("B", 0.75f, row, 1, "", authoredSize) + "]}");
    lw::LogCapture log;
    find("Panel")->setActive(true);
    // B lies at 600 to 800 and carries a size of its own, so this tap misses because B was not
    // collected and not because it has no area.
    tapAt(650, 690);
    EXPECT_TRUE(reported(log).empty()) << "the panel was off when the buttons were collected";
    lw::Object* handler = find("ScreenButtons/GUIClickEvents");
    // Switching the handler off empties its list, and switching it on collects again from what is
    // active at that moment. That is how a panel opened later gets its buttons.
    handler->setActive(false);
    EXPECT_TRUE(buttons()->_textures.empty());
    handler->setActive(true);
    tapAt(650, 690);
    EXPECT_EQ(reported(log), std::vector<std::string>{"B"});
    EXPECT_TRUE(StaticVariables::forMobile);
}

} // namespace
} // namespace laneway_test
