/*
 * Checks how canvas elements get from page units to screen pixels and how they react to taps. A
 * Canvas turns the screen size into a scale factor against an 800 x 1280 reference page, and each
 * element works out its rectangle from anchor, pivot, size and transform, with y counted upwards.
 * Button tests feed pointer input through whole world frames and read the outcome from a ClickLog
 * that the buttons call by operation name. The label test follows text from layout into the draw
 * list.
 */
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasButton.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UILabel.h"
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lw {
namespace {

// Records the operations that buttons call on it.
class ClickLog : public Component {
public:
    // Keeps the calls in the order they arrive, with the argument joined on after a colon, so one
    // comparison checks operation, argument, order and number of calls.
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void Go(const std::string& where) { calls.push_back("Go:" + where); }
    static void declare(TypeBuilder<ClickLog>& t) {
        // The names given here are the texts a button holds in its operation field, so they must
        // match those used in the Buttons fixture.
        t.message("Play", &ClickLog::Play);
        t.message("Go", &ClickLog::Go);
    }
};
LW_REGISTER_COMPONENT(ClickLog);

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// The factor is screen pixels per page unit: 1080 / 800 = 1.35 by width, 2340 / 1280 by height.
// Fitting inside takes the smaller of the two, so a 1280 x 720 screen gets 720 / 1280 and not 1280
// / 800, which would push the page off the top and bottom.
TEST(Canvas, ScaleModes) {
    struct Case {
        CanvasScaleMode mode;
        float w, h, factor;
    } cases[] = {
        {CanvasScaleMode::fitWidth, 1080, 2340, 1.35f},  {CanvasScaleMode::fitHeight, 1080, 2340, 2340.0f / 1280},
        {CanvasScaleMode::fitInside, 1080, 2340, 1.35f}, {CanvasScaleMode::fitInside, 1280, 720, 720.0f / 1280},
        {CanvasScaleMode::fitWidth, 400, 640, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Canvas::scaleFactor({800, 1280}, c.mode, c.w, c.h), c.factor) << enumName(c.mode) << " " << c.w;
}

TEST(Canvas, ElementsAreAnchoredOnTheScaledPage) {
    World w;
    Object* root = w.createObject("Canvas");
    root->add<Canvas>()->scaleMode = CanvasScaleMode::fitWidth;
    Object* o = w.createObject("Title", root);
    auto* img = o->add<UIImage>();
    img->anchor = {0.5f, 1.0f}; // top centre
    img->pivot = {0.5f, 1.0f};
    img->size = {400, 100};
    o->transform().setLocalPosition({0, -20, 0}); // 20 reference units below the top edge

    // On the reference page itself, then on a taller phone: the title stays
    // 20 units (scaled) under the top edge and keeps its centre.
    expectRect(img->screenRect(800, 1280), 200, 1160, 400, 100);
    // At factor 1.35 the size becomes 540 x 135 and the gap of 20 becomes 27. The left edge is
    // (1080 - 540) / 2 = 270, and the bottom edge lies one gap and one height below the top of the
    // screen.
    expectRect(img->screenRect(1080, 2340), 270, 2340 - 27 - 135, 540, 135);

    // Scaling the object (a pop tween) scales the element around its pivot.
    o->transform().setLocalScale({0.5f, 0.5f, 1});
    // The pivot stays at (400, 1260) while the size halves to 200 x 50, so the rectangle runs from
    // x 300 to 500 and hangs down from 1260 to 1210.
    expectRect(img->screenRect(800, 1280), 300, 1210, 200, 50);
}

TEST(UIImage, FillAmountIsClampedAndFillsInItsDirection) {
    World w;
    Object* root = w.createObject("Canvas");
    root->add<Canvas>()->scaleMode = CanvasScaleMode::fitWidth;
    auto* bar = w.createObject("Bar", root)->add<UIImage>();
    bar->anchor = {0, 0};
    bar->pivot = {0, 0};
    bar->size = {400, 40};

    // NaN compares false with everything, so a plain minimum and maximum can let it through. It
    // has to end up as 0, the same as an amount below the range.
    struct Clamp {
        float given, kept;
    } clamps[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : clamps) {
        bar->setFillAmount(c.given);
        EXPECT_EQ(bar->fillAmount, c.kept) << c.given;
    }
    bar->fillAmount = 3.0f; // scene data is not clamped on load, but drawing is
    EXPECT_EQ(bar->clampedFill(), 1.0f);

    bar->setFillAmount(0.25f);
    // A quarter of the 400 x 40 bar is 100 wide or 10 high. The texture rectangle shrinks by the
    // same share and from the same side, so the picture is cut off and not squeezed: filling from
    // the right starts at x 300 and at u 0.75.
    struct Dir {
        FillDirection d;
        Rect rect, uv;
    } dirs[] = {
        {FillDirection::leftToRight, {0, 0, 100, 40}, {0, 0, 0.25f, 1}},
        {FillDirection::rightToLeft, {300, 0, 100, 40}, {0.75f, 0, 0.25f, 1}},
        {FillDirection::bottomToTop, {0, 0, 400, 10}, {0, 0, 1, 0.25f}},
        {FillDirection::topToBottom, {0, 30, 400, 10}, {0, 0.75f, 1, 0.25f}},
    };
    for (const auto& d : dirs) {
        bar->fillDirection = d.d;
        SCOPED_TRACE(enumName(d.d));
        const Rect r = bar->fillRect(800, 1280);
        expectRect(r, d.rect.x, d.rect.y, d.rect.width, d.rect.height);
        const Rect uv = bar->fillUv();
        expectRect(uv, d.uv.x, d.uv.y, d.uv.width, d.uv.height);
    }
    bar->setFillAmount(0);
    EXPECT_FALSE(bar->visible()) << "an empty bar draws nothing";
}

// Two overlapping buttons on a screen the size of the reference page, so pointer positions equal
// page units. Play covers x 0 to 200 and More x 100 to 300, both from y 0 to 100. The log must be
// created before the buttons, because button() takes its object as their target.
class Buttons : public ::testing::Test {
protected:
    Buttons() {
        Object* root = world.createObject("Canvas");
        root->add<Canvas>()->scaleMode = CanvasScaleMode::fitWidth;
        log = world.createObject("Menu")->add<ClickLog>();
        play = button(root, "Play", {0, 0}, {200, 100}, "Play", "");
        more = button(root, "More", {100, 0}, {200, 100}, "Go", "Garage"); // overlaps Play's right half, drawn later
    }
    // With anchor and pivot both at the lower left, the position given is the lower left corner of
    // the button. The image supplies the area, and the CanvasButton on the same object supplies
    // the reaction.
    CanvasButton* button(Object* root, const char* name, glm::vec2 at, glm::vec2 size, const char* op, const char* arg) {
        Object* o = world.createObject(name, root);
        auto* img = o->add<UIImage>();
        img->anchor = {0, 0};
        img->pivot = {0, 0};
        img->size = size;
        o->transform().setLocalPosition({at, 0});
        auto* b = o->add<CanvasButton>();
        b->target = &log->object();
        b->operation = op;
        b->argument = arg;
        return b;
    }
    // One frame with the pointer at p (reference page = screen, 800 x 1280).
    void frame(glm::vec2 p, bool down, bool up) {
        InputState in;
        in.screenWidth = 800;
        in.screenHeight = 1280;
        in.pointerPosition = p;
        in.pointerPressed = down;
        in.pointerReleased = up;
        in.pointerHeld = down;
        world.frame(1.0f / 60.0f, &in);
    }
    // Press and release come in separate frames, so a button has to remember between frames that
    // the press began on it.
    void tap(glm::vec2 down, glm::vec2 up) {
        frame(down, true, false);
        frame(up, false, true);
    }
    World world;
    ClickLog* log = nullptr;
    CanvasButton* play = nullptr;
    CanvasButton* more = nullptr;
};

TEST_F(Buttons, ReleaseInsideAfterPressInsideCallsTheOperation) {
    tap({50, 50}, {60, 40});
    EXPECT_EQ(log->calls, std::vector<std::string>{"Play"});
    // At x 250 the point is past Play's right edge at 200, so only More can answer.
    frame({250, 50}, true, true); // down and up within one frame
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Play", "Go:Garage"})) << "argument passed as text";
}

TEST_F(Buttons, SlidingOnOrOffReportsNothing) {
    tap({50, 50}, {500, 500}); // pressed inside, released outside
    tap({500, 500}, {50, 50}); // pressed outside, released inside
    tap({50, 50}, {250, 50});  // pressed on Play, released on More
    EXPECT_TRUE(log->calls.empty());
    // A release elsewhere must also end the press, or the button would keep its pressed state.
    EXPECT_FALSE(play->pressed());
}

TEST_F(Buttons, TheButtonDrawnOnTopTakesTheOverlap) {
    // The point x 150 lies in both buttons. One tap must give exactly one call, from the button
    // drawn later.
    tap({150, 50}, {150, 50});
    EXPECT_EQ(log->calls, std::vector<std::string>{"Go:Garage"});
    // With More hidden, Play gets the same point.
    more->object().setActive(false);
    tap({150, 50}, {150, 50});
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Go:Garage", "Play"}));
}

TEST_F(Buttons, DisabledImageOrMissingTargetDoesNothing) {
    // Only the image is switched off; the button component and its target stay as they were.
    play->element()->setEnabled(false);
    tap({50, 50}, {50, 50});
    EXPECT_TRUE(log->calls.empty());

    // The capture has to exist before the tap that causes the message. The text names the button
    // by its path in the tree, so a badly set up scene can be traced.
    LogCapture cap;
    more->target = nullptr;
    tap({250, 50}, {250, 50});
    EXPECT_TRUE(cap.contains("canvas button \"Canvas/More\": no target object for operation \"Go\"")) << cap.text();
}

TEST(UILabel, TextIsPlacedInItsRectangleAndDrawn) {
    std::string error;
    // The content is declared before the world that receives its raw pointer, so it is destroyed
    // after that world.
    auto content = Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    World w(content.get());
    Object* root = w.createObject("Canvas");
    root->add<Canvas>()->scaleMode = CanvasScaleMode::fitWidth;
    auto* label = w.createObject("Score", root)->add<UILabel>();
    label->size = {400, 100};
    label->fontSize = 40;
    label->text = "1200";

    // Twice the reference page: the text doubles and stays centred.
    const TextLayout small = label->layout(800, 1280);
    const TextLayout big = label->layout(1600, 2560);
    // Four characters give one quad each.
    ASSERT_EQ(small.quads.size(), 4u);
    EXPECT_NEAR(big.bounds.width, small.bounds.width * 2, 1.0f);
    // No anchor, pivot or position was set on the label, so its defaults put it in the middle of
    // the page, at (400, 640).
    EXPECT_NEAR(small.bounds.center().x, 400, 0.5f);
    EXPECT_NEAR(small.bounds.center().y, 640, 0.5f);
    EXPECT_NEAR(big.bounds.center().x, 800, 0.5f);

    GuiDrawList list;
    list.build(w, 800, 1280);
    ASSERT_EQ(list.quads().size(), 4u);
    EXPECT_EQ(list.quads()[0].atlas, small.atlas);
    label->color.a = 0;
    // The same list is built a second time, so this also shows that a build drops the quads of the
    // one before.
    list.build(w, 800, 1280);
    EXPECT_TRUE(list.quads().empty());
}

} // namespace
} // namespace lw
