// A recording of a builder's raw events, parsed back as a timeline, must give
// the game the very same input frame by frame: taps, swipes, a second finger,
// keyboard swipes and a resize, on a phone and on a desktop.
#include "platform/input/InputBuilder.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputTimeline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

// Turns one frame's input into text, so that frames can be compared as strings and a failed check
// prints readable values. Coordinates are written with six decimals; a smaller difference does not
// show. Keys appear as pressed/held bit sets and touches in list order, so a changed order counts
// as a difference too.
std::string describe(const lw::InputState& s) {
    std::string out = std::to_string(s.screenWidth) + "x" + std::to_string(s.screenHeight) +
                      (s.pointerPressed ? " pressed" : "") + (s.pointerHeld ? " held" : "") +
                      (s.pointerReleased ? " released" : "") + " at " + std::to_string(s.pointerPosition.x) + "," +
                      std::to_string(s.pointerPosition.y) + " keys " + std::to_string(s.keysPressed) + "/" +
                      std::to_string(s.keysHeld) + (s.backPressed ? " back" : "");
    for (const lw::Touch& t : s.touches)
        out += " [" + std::to_string(t.id) + " " + std::to_string(int(t.phase)) + " " + std::to_string(t.position.x) +
               "," + std::to_string(t.position.y) + " d " + std::to_string(t.deltaPosition.x) + "," +
               std::to_string(t.deltaPosition.y) + "]";
    return out;
}

// Plays `timeline` for `frames` frames, recording into `recorder` when given.
std::vector<std::string> play(lw::InputTimeline timeline, int frames, lw::InputRecorder* recorder) {
    lw::InputBuilder builder;
    // The starting size is set before the recorder is attached, so it isn't among the recorded
    // events; the test passes it to recorder.timeline() separately.
    builder.setScreenSize(timeline.screenWidth(), timeline.screenHeight());
    builder.setRecorder(recorder);
    std::vector<std::string> out;
    for (int f = 0; f < frames; ++f) {
        // The frame number has to be set before feed() raises any events, because they are
        // recorded under the number that is current at that moment.
        if (recorder) recorder->setFrame(std::uint64_t(f));
        // Events placed by time go by this clock of 60 frames a second: 0.3 s is reached at frame
        // 18, since 18 / 60 = 0.3.
        timeline.feed(builder, std::uint64_t(f), f / 60.0);
        out.push_back(describe(builder.snapshot()));
    }
    return out;
}

TEST(InputRecorder, ARecordingReplaysTheSameInputEveryFrame) {
    // The second finger lands at frame 7, while the four-frame swipe begun at frame 5 is still
    // running, so two touches overlap. The last swipe comes after the resize at frame 14.
    const char* phone = R"({"touchScreen": true, "screen": [720, 1280], "events": [
        {"frame": 2, "tap": [100, 200]},
        {"frame": 5, "swipe": "left", "frames": 4},
        {"frame": 7, "touch": "down", "id": 9, "pos": [600, 300]},
        {"frame": 9, "touch": "move", "id": 9, "pos": [610, 420.5]},
        {"frame": 12, "touch": "up", "id": 9, "pos": [610, 420.5]},
        {"frame": 14, "screen": [1080, 1920]},
        {"time": 0.3, "swipe": "up", "length": 333.25}]})";
    // Up is pressed one frame after Left and has to queue behind its swipe. No screen size is
    // given, so the timeline's own default is used. A stays down from frame 16 to 30 and must
    // still play one swipe.
    const char* desktop = R"({"touchScreen": false, "events": [
        {"frame": 1, "key": "Left"}, {"frame": 2, "key": "Up"}, {"frame": 4, "key": "Escape"},
        {"frame": 12, "mouse": "down", "pos": [10, 20]}, {"frame": 13, "mouse": "move", "pos": [90, 25]},
        {"frame": 15, "mouse": "up", "pos": [90, 25]}, {"frame": 16, "key": "A", "action": "down"},
        {"frame": 30, "key": "A", "action": "up"}]})";
    for (const char* text : {phone, desktop}) {
        SCOPED_TRACE(text);
        std::string error;
        auto original = lw::InputTimeline::parse(nlohmann::json::parse(text), "original", &error);
        ASSERT_TRUE(original) << error;
        lw::InputRecorder recorder;
        // Playing and recording happen in the same pass, so `first` is what the game saw while
        // these very events were being written down. 40 frames reach past the last event at frame
        // 30.
        const std::vector<std::string> first = play(*original, 40, &recorder);
        // An empty recording fails here, before its missing input shows up as a long list of
        // differing frames.
        ASSERT_GT(recorder.eventCount(), 0u);

        auto recorded = lw::InputTimeline::parse(
            recorder.timeline(original->screenWidth(), original->screenHeight(), original->touchScreen()), "recorded",
            &error);
        ASSERT_TRUE(recorded) << error;
        EXPECT_EQ(play(*recorded, 40, nullptr), first);
    }
}

TEST(InputRecorder, TheRunBlockOfARecordingIsReadAndCheckedLikeTheRest) {
    std::string error;
    auto good = lw::InputTimeline::parse(
        nlohmann::json::parse(R"({"run": {"scene": "GameScene1", "frames": 120, "dt": 0.02, "seed": 4,
            "set": ["selectedLevelNumber=2"], "memoryPrefs": true, "statics": {"A": {"b": 1}}, "hash": "00ff"},
            "events": []})"),
        "t", &error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->run().scene, "GameScene1");
    EXPECT_EQ(good->run().frames, 120u);
    EXPECT_DOUBLE_EQ(good->run().dt, 0.02);
    EXPECT_EQ(good->run().seed, 4u);
    EXPECT_EQ(good->run().assignments, std::vector<std::string>{"selectedLevelNumber=2"});
    EXPECT_TRUE(good->run().memoryPrefs);
    // The statics are kept as JSON text. Both sides are parsed before comparing, so spacing and
    // key order don't matter.
    EXPECT_EQ(nlohmann::json::parse(good->run().statics), nlohmann::json::parse(R"({"A": {"b": 1}})"));
    EXPECT_EQ(good->run().hash, "00ff");

    // Each case breaks one rule of the run block. The whole message is compared, including the
    // leading "t", which is the name passed to parse(), and the offending value at its end.
    const struct {
        const char* run;
        const char* message;
    } bad[] = {
        {R"({"frames": -1})", "t: run: \"frames\" must be a whole number of at least 0, got -1"},
        {R"({"dt": 0})", "t: run: \"dt\" must be a frame time in seconds above 0 and at most 1, got 0"},
        {R"({"set": ["nothing"]})", "t: run: \"set\" entries must be \"FIELD=VALUE\" texts, got \"nothing\""},
        {R"({"sene": "Menu"})", "t: run: unknown field \"sene\""},
        {R"([1])", "t: run: must be an object like {\"scene\": \"Menu\", \"frames\": 600}, got [1]"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.run);
        // The events list is present and valid, if empty, so the run block is the only part that
        // can be refused.
        const auto doc = nlohmann::json::parse(std::string(R"({"events": [], "run": )") + b.run + "}");
        EXPECT_FALSE(lw::InputTimeline::parse(doc, "t", &error));
        // The same string serves every case, so each failed parse must replace the previous
        // message rather than add to it.
        EXPECT_EQ(error, b.message);
    }
}

} // namespace
