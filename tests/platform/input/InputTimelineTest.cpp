/*
 * Plays JSON input timelines through an InputBuilder and checks the InputState of each frame, then
 * checks that faulty timelines are refused with a message naming the source and the event.
 * Playback tests get a timeline from parse or load and hand it to play, which feeds it and takes a
 * snapshot once per frame; the assertions then index the states by frame number. A timeline keeps
 * its place between feeds, so it and its builder serve one run. Error tests call parse or load
 * directly and match the error string or the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/input/InputBuilder.h"
#include "platform/input/InputTimeline.h"

namespace lw {
namespace {

using P = TouchPhase;

// For text the test expects to be accepted. A refusal is recorded with the parser's message and an
// empty timeline stands in, because ASSERT cannot be used in a function that returns a value and
// dereferencing the empty result would be undefined. The inner json::parse throws on bad syntax,
// so only errors about the timeline's content reach the error string.
InputTimeline parsed(const char* text) {
    std::string error;
    auto t = InputTimeline::parse(nlohmann::json::parse(text), "test.json", &error);
    EXPECT_TRUE(t) << error;
    return t ? *t : *InputTimeline::parse(nlohmann::json::parse(R"({"events":[]})"), "empty", nullptr);
}

// Runs the frame loop's input step for frames 1..count at 60 frames a second, the
// clock adding up 1/60 steps the way the real one does.
std::vector<InputState> play(InputTimeline& timeline, InputBuilder& in, int count) {
    std::vector<InputState> frames{InputState{}}; // frames[0] unused: frame numbers start at 1
    double time = 0.0;
    for (int f = 1; f <= count; ++f) {
        time += 1.0 / 60.0;
        // Feeding comes before the snapshot so that an event due in frame f shows up in frames[f].
        // The other way round, every expectation would be one frame off.
        timeline.feed(in, std::uint64_t(f), time);
        frames.push_back(in.snapshot());
    }
    return frames;
}

// Reduces a state to its phases in touch order, so one comparison checks both the number of
// touches and what each is doing.
std::vector<TouchPhase> phases(const InputState& s) {
    std::vector<TouchPhase> out;
    for (const Touch& t : s.touches) out.push_back(t.phase);
    return out;
}

TEST(InputTimeline, ByFrameDrivesTheBuilder) {
    std::string error;
    // The directory macro has to expand to a quoted string, since it is joined to the path by
    // literal concatenation.
    auto timeline = InputTimeline::load(LANEWAY_TEST_DIR "/platform/input/timelines/by_frame.json", &error);
    ASSERT_TRUE(timeline) << error;
    InputBuilder in;
    const std::vector<InputState> f = play(*timeline, in, 16);

    // Screen size and kind are there after the first feed, with no touch down yet.
    EXPECT_EQ(f[1].screenWidth, 800);
    EXPECT_EQ(f[1].screenHeight, 1280);
    EXPECT_TRUE(f[1].touchScreen);
    EXPECT_EQ(f[1].touchCount(), 0);

    // Tap at 2, another at 3: the second lands as the first lifts and presses next frame.
    EXPECT_TRUE(f[2].pointerPressed);
    EXPECT_EQ(f[2].pointerPosition, glm::vec2(400, 640));
    EXPECT_TRUE(f[3].pointerReleased);
    EXPECT_TRUE(f[4].pointerPressed);
    EXPECT_EQ(f[4].pointerPosition, glm::vec2(100, 100));
    EXPECT_TRUE(f[5].pointerReleased);

    // The drag.
    EXPECT_EQ(phases(f[6]), std::vector<TouchPhase>{P::Began});
    // ASSERT, because the next line reads touch 0 and needs it to exist.
    ASSERT_EQ(phases(f[7]), std::vector<TouchPhase>{P::Moved});
    EXPECT_EQ(f[7].touch(0).deltaPosition, glm::vec2(0, 100));
    EXPECT_EQ(phases(f[8]), std::vector<TouchPhase>{P::Ended});

    // Back, one frame.
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(f[i].backPressed, i == 10) << "frame " << i;

    // Swipe left from (600, 640), 300 pixels over 2 frames, lifted in the third.
    EXPECT_EQ(phases(f[12]), std::vector<TouchPhase>{P::Began});
    EXPECT_EQ(f[12].touch(0).position, glm::vec2(600, 640));
    // 300 pixels over 2 frames is 150 a frame, so x goes 600, 450, 300.
    EXPECT_EQ(f[13].touch(0).position, glm::vec2(450, 640));
    EXPECT_EQ(f[14].touch(0).position, glm::vec2(300, 640));
    ASSERT_EQ(phases(f[15]), std::vector<TouchPhase>{P::Ended});
    // The lift repeats the last position, which keeps the whole travel at 300 pixels.
    EXPECT_EQ(f[15].touch(0).position, glm::vec2(300, 640));
    // An ended touch is reported for one frame and then dropped from the list.
    EXPECT_EQ(f[16].touchCount(), 0);
    EXPECT_TRUE(timeline->finished());
}

// Events by time and by frame share one list: 0.5 s falls in frame 30, then comes frame 40, then
// two events at 1.0 s in frame 60. Order matters for the last two, which fall due together while
// the swipe's start and length depend on the screen size.
TEST(InputTimeline, ByTimeOnADesktopUsesTheMouseAndKeepsFileOrderWithFrameEvents) {
    InputTimeline timeline = parsed(R"({
        "screen": [1000, 800], "touchScreen": false,
        "events": [
            {"time": 0.5, "tap": [10, 20]},
            {"frame": 40, "key": "Right"},
            {"time": 1.0, "swipe": "up"},
            {"time": 1.0, "screen": [500, 400]}
        ]})");
    InputBuilder in;
    // 75 frames make 1.25 s, enough to get past the last release in frame 64.
    const std::vector<InputState> f = play(timeline, in, 75);

    // Time 0.5 is frame 30 at 60 fps, even though 30 sixtieths add up to a hair under 0.5.
    for (int i = 1; i < 30; ++i) ASSERT_FALSE(f[i].pointerPressed) << "frame " << i;
    // The loop above rules out a press that is early, this line one that is late. Comparing the
    // summed clock with 0.5 without any slack would put the tap in frame 31.
    EXPECT_TRUE(f[30].pointerPressed);
    EXPECT_EQ(f[30].touch(0).id, 0) << "a desktop tap is the mouse, reported as touch 0";
    EXPECT_TRUE(f[31].pointerReleased);

    // Frame 40: the Right key swipes a quarter of the 1000-pixel width.
    EXPECT_TRUE(f[40].pointerPressed);
    // A key swipe starts at the screen's centre, (500, 400) on 1000 by 800. A quarter of the width
    // is 250, so it ends at x = 750 in the same frame as the release.
    EXPECT_EQ(f[40].pointerPosition, glm::vec2(500, 400));
    EXPECT_EQ(f[44].pointerPosition, glm::vec2(750, 400));
    EXPECT_TRUE(f[44].pointerReleased);

    // Time 1.0 (frame 60): the swipe, listed first, still sees the old screen.
    EXPECT_TRUE(f[60].pointerPressed);
    // The centre of the old screen. Had the resize to 500 by 400 gone first, the press would be at
    // (250, 200). The width below is already the new one, as both events are applied before the
    // snapshot.
    EXPECT_EQ(f[60].pointerPosition, glm::vec2(500, 400));
    EXPECT_EQ(f[60].screenWidth, 500);
    EXPECT_TRUE(f[64].pointerReleased);
    // Up means growing y. The length is a quarter of the old height, 800 / 4 = 200, so y goes from
    // 400 to 600.
    EXPECT_EQ(f[64].pointerPosition, glm::vec2(500, 600));
    EXPECT_TRUE(timeline.finished());
}

// A tap that is overdue must still be seen as a press in one snapshot and a release in the next.
// If both fell into one snapshot, game code could miss the tap.
TEST(InputTimeline, LateFeedAppliesEverythingDueWithoutLosingShape) {
    InputTimeline timeline = parsed(R"({"events": [
        {"frame": 3, "key": "Escape"},
        {"frame": 5, "tap": [1, 1]},
        {"frame": 900, "tap": [2, 2]}]})");
    InputBuilder in;
    // The time can stay at 0 because these events go by frame number alone.
    timeline.feed(in, 20, 0.0); // the loop stalled past both events
    InputState s = in.snapshot();
    EXPECT_TRUE(s.backPressed);
    EXPECT_TRUE(s.pointerPressed);
    timeline.feed(in, 21, 0.0);
    EXPECT_TRUE(in.snapshot().pointerReleased);
    // The tap at frame 900 is still waiting.
    EXPECT_FALSE(timeline.finished());
}

// One refused timeline. The text must still be well-formed JSON, because the test parses it before
// the timeline does and a syntax error would throw there.
struct BadTimeline {
    // Becomes part of the test's name, so it must be unique and use only letters, digits or
    // underscores.
    const char* name;
    const char* text;
    const char* message; // expected after "test.json: "
};

class InputTimelineErrors : public ::testing::TestWithParam<BadTimeline> {};

// Searching backwards from position 0 can match only at the very start, which makes rfind a prefix
// check. The message may then sit anywhere, so a row can give just the telling part of it.
TEST_P(InputTimelineErrors, NameTheEventAndTheProblem) {
    const BadTimeline& c = GetParam();
    std::string error;
    EXPECT_FALSE(InputTimeline::parse(nlohmann::json::parse(c.text), "test.json", &error));
    EXPECT_EQ(error.rfind("test.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// A valid event to put in front of the bad one. It shows that the reported index is the event's
// real place in the list and not simply 0.
#define TAP R"({"frame": 1, "tap": [1, 2]})"

// Misspelled fields are errors, so a typo in an optional setting such as the swipe length cannot
// be silently ignored. MouseOnTouchScreen leaves "touchScreen" out, so it also shows that the
// default is true. FramesOutOfOrder puts a time event between frames 5 and 3, and the message
// still names events[0]: a frame is compared with the last event that had a frame, not with its
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, InputTimelineErrors,
    ::testing::Values(
        BadTimeline{"NotAnObject", "[1, 2]", "a timeline must be an object"},
        BadTimeline{"NoEvents", R"({"screen": [800, 1280]})", "missing \"events\""},
        BadTimeline{"BadScreen", R"({"screen": [800], "events": []})", "\"screen\" must be [width, height]"},
        BadTimeline{"ZeroScreen", R"({"screen": [0, 10], "events": []})", "both sides above 0"},
        BadTimeline{"TopLevelTypo", R"({"touchscreen": true, "events": []})",
                    "unknown top-level field \"touchscreen\""},
        BadTimeline{"UnknownKind", R"({"events": [)" TAP R"(, {"frame": 2, "jump": true}]})",
                    "events[1]: unknown event kind"},
        BadTimeline{"TwoKinds", R"({"events": [{"frame": 2, "tap": [1, 2], "key": "Escape"}]})",
                    "events[0]: has two event kinds"},
        BadTimeline{"NoWhen", R"({"events": [)" TAP R"(, )" TAP R"(, {"tap": [1, 2]}]})",
                    "events[2]: missing \"frame\" or \"time\""},
        BadTimeline{"FrameAndTime", R"({"events": [{"frame": 1, "time": 1, "tap": [1, 2]}]})",
                    "events[0]: has both \"frame\" and \"time\""},
        BadTimeline{"FrameNotANumber", R"({"events": [{"frame": "10", "tap": [1, 2]}]})",
                    "events[0]: \"frame\" must be a whole number"},
        BadTimeline{"NegativeFrame", R"({"events": [{"frame": -1, "tap": [1, 2]}]})",
                    "events[0]: \"frame\" must be a whole number"},
        BadTimeline{"NegativeTime", R"({"events": [{"time": -0.5, "tap": [1, 2]}]})",
                    "events[0]: \"time\" must be a number of seconds"},
        BadTimeline{"MissingPos", R"({"events": [)" TAP R"(, {"frame": 2, "touch": "down", "id": 0}]})",
                    "events[1]: missing \"pos\" for touch down"},
        BadTimeline{"PosWrongType", R"({"events": [{"frame": 2, "tap": [1, "2"]}]})",
                    "events[0]: \"tap\" must be [x, y]"},
        BadTimeline{"IdWrongType", R"({"events": [{"frame": 2, "tap": [1, 2], "id": "a"}]})",
                    "events[0]: \"id\" must be a whole number"},
        BadTimeline{"UnknownTouchAction", R"({"events": [{"frame": 2, "touch": "press", "pos": [1, 2]}]})",
                    "events[0]: \"touch\" must be \"down\", \"move\", \"up\" or \"cancel\""},
        BadTimeline{"FieldTypo", R"({"events": [{"frame": 2, "swipe": "up", "lenght": 50}]})",
                    "events[0]: unknown field \"lenght\" for a swipe event"},
        BadTimeline{"SwipeDirection", R"({"events": [{"frame": 2, "swipe": "sideways"}]})",
                    "events[0]: \"swipe\" must be \"left\", \"right\", \"up\" or \"down\""},
        BadTimeline{"SwipeFrames", R"({"events": [{"frame": 2, "swipe": "up", "frames": 0}]})",
                    "events[0]: \"frames\" must be at least 1"},
        BadTimeline{"SwipeLength", R"({"events": [{"frame": 2, "swipe": "up", "length": -3}]})",
                    "events[0]: \"length\" must be a number of pixels above 0"},
        BadTimeline{"UnknownKey", R"({"events": [{"frame": 2, "key": "F1"}]})", "events[0]: \"key\" must be one of"},
        BadTimeline{"InterruptedFalse", R"({"events": [{"frame": 2, "interrupted": false}]})",
                    "events[0]: \"interrupted\" must be true"},
        BadTimeline{"KeyAction", R"({"events": [{"frame": 2, "key": "Left", "action": "hold"}]})",
                    "events[0]: \"action\" must be \"press\", \"down\" or \"up\""},
        BadTimeline{"TouchOnDesktop",
                    R"({"touchScreen": false, "events": [{"frame": 2, "touch": "down", "pos": [1, 2]}]})",
                    "events[0]: touch events need \"touchScreen\": true"},
        BadTimeline{"MouseOnTouchScreen", R"({"events": [{"frame": 2, "mouse": "down", "pos": [1, 2]}]})",
                    "events[0]: mouse events need \"touchScreen\": false"},
        BadTimeline{"FramesOutOfOrder",
                    R"({"events": [{"frame": 5, "tap": [1, 2]}, {"time": 0, "tap": [1, 2]},
                                   {"frame": 3, "tap": [1, 2]}]})",
                    "events[2]: frame 3 comes before frame 5 of events[0]; events must be in order"},
        BadTimeline{"TimesOutOfOrder",
                    R"({"events": [{"time": 2, "tap": [1, 2]}, {"time": 1.5, "tap": [1, 2]}]})",
                    "events[1]: time 1.5 comes before time 2 of events[0]"}),
    [](const ::testing::TestParamInfo<BadTimeline>& info) { return std::string(info.param.name); });

#undef TAP

// Gives each test a path of its own in the temp directory. No file exists there until write is
// called.
class InputTimelineFiles : public ::testing::Test {
protected:
    // Removing a path that does not exist returns false without throwing, so a test need not have
    // written anything.
    void TearDown() override { std::filesystem::remove(path); }
    // Replaces whatever the file held. The temporary stream is flushed and closed at the end of
    // its statement, so the text is complete on disk before the caller loads it.
    std::string write(const std::string& text) {
        std::ofstream(path) << text;
        return path.string();
    }
    // The process id keeps parallel runs apart and the test name keeps tests within a run apart.
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("lw_input_timeline_" + std::to_string(::getpid()) +
                                  "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
};

TEST_F(InputTimelineFiles, LoadErrorsNameTheFile) {
    std::string error;
    // Nothing has been written yet, so opening the file fails.
    EXPECT_FALSE(InputTimeline::load(path.string(), &error));
    EXPECT_EQ(error, path.string() + ": cannot open the file");

    // The trailing comma is a syntax error. It has to come back through the error string and not
    // as an exception; only the start is compared, since the rest is the JSON parser's wording.
    const std::string file = write(R"({"events": [{"frame": 1, "tap": [1, 2]},]})");
    EXPECT_FALSE(InputTimeline::load(file, &error));
    EXPECT_EQ(error.rfind(file + ": not valid JSON", 0), 0u) << error;

    // Same path, now with valid JSON and a negative id, so the file name must also lead messages
    // about the content.
    write(R"({"events": [{"frame": 1, "tap": [1, 2], "id": -4}]})");
    EXPECT_FALSE(InputTimeline::load(file, &error));
    EXPECT_EQ(error.rfind(file + ": events[0]: \"id\"", 0), 0u) << error;
}

TEST_F(InputTimelineFiles, WithoutAnErrorStringTheProblemIsLogged) {
    // Must exist before the load, or the logged line would not be captured.
    LogCapture cap;
    EXPECT_FALSE(InputTimeline::load(write("{"), nullptr));
    EXPECT_TRUE(cap.contains("[input] error: " + path.string() + ": not valid JSON"));
}

} // namespace
} // namespace lw
