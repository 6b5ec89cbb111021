/*
 * Runs the store notice through real world frames and checks when it shows, when it goes away and
 * how its text is wrapped. The message travels through Prefs: a test sets it, the component takes
 * it during its first frame and leaves it empty, so a later notice object finds nothing to show.
 * frame() joins the two halves, handing one input snapshot to one world step of a thirtieth of a
 * second. The last test calls the wrapping function alone, without a scene.
 */
#include "platform/core/Engine.h"
#include "platform/gui/StoreNotice.h"
#include "platform/input/InputBuilder.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

constexpr const char* kNotice = "Saved progress could not be read and was reset. The old file was kept aside.";

class StoreNotices : public ::testing::Test {
protected:
    StoreNotices() : content(open()), world(content.get()) { input.setScreenSize(360, 640); }
    // The notice in Prefs outlives the fixture, so it is cleared here; otherwise a test that
    // expects no notice would depend on which test ran before it.
    ~StoreNotices() override { Prefs::setNotice(""); }
    static std::unique_ptr<Content> open() {
        std::string error;
        auto c = Content::open(LANEWAY_CONTENT_DIR, &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    // The notice object as a scene would have it: a backdrop and a label under it.
    StoreNotice* make() {
        Object* o = world.createObject("StoreNotice");
        Object* back = world.createObject("Backdrop");
        back->setParent(o);
        Object* label = world.createObject("Text");
        label->setParent(o);
        auto* n = o->add<StoreNotice>();
        n->backdrop = back->add<ScreenImage>();
        n->label = label->add<ScreenText>();
        n->label->fontSize = 26;
        n->seconds = 2.0f;
        return n;
    }
    void frame() {
        // Each snapshot moves the builder on by one frame, so take exactly one per world step; a
        // second would use up a press the notice never saw.
        const InputState s = input.snapshot();
        world.frame(1.0f / 30.0f, &s);
    }
    std::unique_ptr<Content> content;
    World world;
    InputBuilder input;
};

TEST_F(StoreNotices, ShowsTheNoticeWrappedToTheScreenOnceForItsSecondsOfRealTime) {
    Prefs::setNotice(kNotice);
    StoreNotice* n = make();
    world.setTimeScale(0.0f); // a paused game does not hold the notice up
    frame();
    ASSERT_TRUE(n->object().activeSelf());
    const ScreenText& text = *n->label.get();
    EXPECT_NE(text.text.find("reset.\n"), std::string::npos) << "each sentence on its own line: " << text.text;
    const TextMetrics m = text.fontData().measure(text.text, 26, text.lineSpacing);
    // The padding is kept free on both the left and the right, hence twice.
    EXPECT_LE(m.width, 360.0f - 2.0f * n->padding) << text.text;
    EXPECT_GE(m.lines, 3) << "the first sentence is wider than a 360-pixel screen";
    EXPECT_GE(n->backdrop->pixelInset.width, m.width);
    EXPECT_GE(n->backdrop->pixelInset.height, m.height);
    EXPECT_TRUE(Prefs::notice().empty()) << "spent once shown";

    // With the first frame this makes 56 frames, about 1.87 s of the 2 s; the ten after it make
    // 66, or 2.2 s. Both checks keep clear of frame 60, where summed float steps could fall on
    // either side.
    for (int i = 0; i < 55; ++i) frame();
    EXPECT_TRUE(n->object().activeSelf()) << "still up before its two seconds";
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(n->object().activeSelf());

    StoreNotice* again = make(); // the next scene's notice stays hidden
    frame();
    EXPECT_FALSE(again->object().activeSelf());
}

TEST_F(StoreNotices, ATapHidesItButNotAPressInTheFrameItAppears) {
    Prefs::setNotice(kNotice);
    StoreNotice* n = make();
    // This press is already waiting when the notice first appears and must not dismiss it. It has
    // to be released before the second press can count as a new one.
    input.mouseDown({100, 100});
    frame();
    input.mouseUp({100, 100});
    frame();
    EXPECT_TRUE(n->object().activeSelf());
    input.mouseDown({100, 100});
    frame();
    EXPECT_FALSE(n->object().activeSelf());
}

TEST_F(StoreNotices, WithoutANoticeItHidesAtOnce) {
    StoreNotice* n = make();
    frame();
    EXPECT_FALSE(n->object().activeSelf());
}

TEST_F(StoreNotices, WrapsAtSentencesAndBetweenWords) {
    const Font& font = *Font::get(content.get());
    // The limit is exactly the width of two words, so the first case shows that a line as wide as
    // the limit still fits, and a third word has to wrap.
    const float wide = font.measure("aaaa bbbb", 20).width;
    struct Case {
        const char* text;
        float maxWidth;
        const char* wrapped;
    };
    const Case cases[] = {
        {"aaaa bbbb", wide, "aaaa bbbb"},
        {"aaaa bbbb cccc", wide, "aaaa bbbb\ncccc"},
        {"aaaa. bbbb", wide, "aaaa.\nbbbb"},
        {"aaaaaaaaaaaaaaaaaaaa bbbb", wide, "aaaaaaaaaaaaaaaaaaaa\nbbbb"}, // a word wider than the line stays whole
        {"  aaaa   bbbb ", wide, "aaaa bbbb"},
        {"", wide, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StoreNotice::wrap(c.text, font, 20, c.maxWidth), c.wrapped) << c.text;
}

} // namespace
} // namespace lw
