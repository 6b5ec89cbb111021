/*
 * Plays sounds through the world and checks what reached the recording backend. A test acts on a
 * source or on the static Audio calls, steps the world, then reads the event log for what happened
 * and playingVoices or audibleGain for what is heard now. The suite names are aliases of one
 * fixture, so each of those tests begins with an empty log and a clock at zero. Counts of events
 * matter as much as their contents, because they show that nothing was sent twice.
 */
#include "AudioFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using lw::AudioEvent;
using lw::test::AudioWorld;
using Kind = lw::AudioEvent::Kind;

using OneShots = AudioWorld;

TEST_F(OneShots, RecordedWithClipPointAndVolumeAndReleasedWhenDone) {
    // Moves the clock off zero, so the time stamp checked below cannot pass by being left at its
    // default.
    step();
    lw::Audio::playOneShot("test.tick", {1, 2, 3}, 0.5f);
    const auto plays = recorder.events(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "test.tick");
    EXPECT_EQ(plays[0].owner, "one-shot");
    EXPECT_EQ(plays[0].point, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_NEAR(plays[0].time, 1.0 / 60.0, 1e-9) << "stamped with the backend's clock";

    auto& service = world->service<lw::AudioService>();
    EXPECT_EQ(service.oneShotCount(), 1u);
    step(5); // 0.083 s of a 0.1 s clip
    EXPECT_EQ(service.oneShotCount(), 1u);
    // The sixth frame brings the total to 6/60 = 0.1 s, the length of the clip.
    step(1);
    EXPECT_EQ(service.oneShotCount(), 0u) << "the voice is released once the clip has run out";
    EXPECT_EQ(recorder.voiceCount(), 0u);
    EXPECT_EQ(recorder.events(Kind::Finish).size(), 1u);
}

TEST_F(OneShots, IndependentOfSourcesAndSilentForUnknownClips) {
    lw::AudioSource* s = source("Holder", "test.half");
    lw::Audio::playOneShot(lw::Audio::clip("test.half"), {0, 0, 0});
    // The step that follows lets the destruction take effect before voices are counted. One frame
    // is far shorter than the 0.5 s clip, so the one-shot cannot have run out by itself.
    world->destroy(&s->object());
    step();
    EXPECT_EQ(recorder.playingVoices().size(), 1u) << "a one-shot outlives the object that asked for it";

    lw::LogCapture cap;
    lw::Audio::playOneShot("test.nothing", {0, 0, 0});
    lw::Audio::playOneShot("test.nothing", {0, 0, 0});
    // The single Play is the "test.half" one-shot from above; neither call with the unknown name
    // adds another.
    EXPECT_EQ(recorder.events(Kind::Play).size(), 1u);
    EXPECT_TRUE(cap.contains("[audio] error: unknown clip \"test.nothing\"")) << cap.text();
    // The first and the last match are at the same place, so the text occurs once although the
    // clip was asked for twice.
    EXPECT_EQ(cap.text().find("unknown clip"), cap.text().rfind("unknown clip")) << "reported once";
}

using MasterVolume = AudioWorld;

// What is heard is the voice's own volume times the master volume: 0.8 x 0 is silent, 0.8 x 1 is
// back at 0.8. The voice volumes themselves must survive the muting.
TEST_F(MasterVolume, ZeroMutesEverySourceAndOneShotAlsoPlayingOnesAndOneRestores) {
    lw::AudioSource* music = source("Music", "test.half");
    music->loop = true;
    music->volume = 0.8f;
    music->play();
    lw::Audio::playOneShot("test.half", {0, 0, 0}, 0.5f);
    step();

    lw::Audio::setMasterVolume(0.0f);
    lw::Audio::playOneShot("test.tick", {0, 0, 0}); // started while muted
    // The checks after the restore rely on this order: the music, the half-second one-shot, then
    // the tick. No frame passes in between, so all three are still playing by then.
    const auto voices = recorder.playingVoices();
    ASSERT_EQ(voices.size(), 3u);
    for (const auto& v : voices) EXPECT_EQ(recorder.audibleGain(v.id), 0.0f) << v.owner << " " << v.clip->name();
    EXPECT_EQ(lw::Audio::masterVolume(), 0.0f);
    EXPECT_TRUE(music->isPlaying()) << "muting is not stopping";

    lw::Audio::setMasterVolume(1.0f);
    EXPECT_FLOAT_EQ(recorder.audibleGain(voices[0].id), 0.8f);
    EXPECT_FLOAT_EQ(recorder.audibleGain(voices[1].id), 0.5f);
    EXPECT_FLOAT_EQ(recorder.audibleGain(voices[2].id), 1.0f);

    const auto changes = recorder.events(Kind::Master);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].volume, 0.0f);
    EXPECT_EQ(changes[1].volume, 1.0f);
}

TEST_F(MasterVolume, KeptInRange) {
    // Only the first entry names std::pair, and the list takes its type from it. NaN compares
    // false with everything, so it needs a defined outcome of its own: silence.
    for (auto [asked, kept] : {std::pair{-1.0f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {NAN, 0.0f}}) {
        lw::Audio::setMasterVolume(asked);
        EXPECT_EQ(lw::Audio::masterVolume(), kept) << asked;
        // Audio and the backend each report a master volume, and both must hold the limited value.
        EXPECT_EQ(recorder.masterVolume(), kept) << asked;
    }
}

using Sources = AudioWorld;

TEST_F(Sources, PlayRunsTheClipLengthInRealTimeLoopKeepsGoingStopEnds) {
    lw::AudioSource* s = source("Car/Engine", "test.half");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    world->setTimeScale(0.0f); // a frozen game still hears its sounds run out
    // 29 frames are 0.483 s, just short of the 0.5 s clip; the next frame reaches its end. The
    // test thus pins the end to a single frame.
    step(29);
    EXPECT_TRUE(s->isPlaying());
    step(1);
    EXPECT_FALSE(s->isPlaying()) << "0.5 s clip after 30 frames of 1/60 s";

    s->loop = true;
    s->play();
    // Two seconds, or four passes of the clip, so a loop that gave up after one pass would show.
    step(120);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());

    s->play();
    s->play(); // restarts from the beginning
    step(29);
    EXPECT_TRUE(s->isPlaying());
    // The voice was started as a loop and is 29 frames into its pass. Clearing the flag must reach
    // the playing voice without cutting it off: one more frame completes the 30.
    s->setLoop(false); // ends at the end of the current pass
    step(1);
    EXPECT_FALSE(s->isPlaying());

    const auto plays = recorder.events(Kind::Play);
    // One plain play, one loop, and two for the restart, which is logged as a new Play.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].owner, "Car/Engine");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    // Only the explicit stop() counts as a Stop. Running out and restarting add none.
    EXPECT_EQ(recorder.events(Kind::Stop).size(), 1u);
}

TEST_F(Sources, VolumeEditsWhilePlayingAreHeardFromTheNextFrame) {
    lw::AudioSource* s = source("Engine", "test.half");
    s->loop = true;
    s->play();
    s->volume = 0.0f; // as the mission manager silences the engine
    // Writing the field sends nothing by itself; the world's next frame passes the new value to
    // the voice.
    step();
    auto gains = recorder.events(Kind::Gain);
    // One event for one edit: the volume is sent when it changes, not on every frame.
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0].volume, 0.0f);
    EXPECT_EQ(recorder.audibleGain(recorder.playingVoices()[0].id), 0.0f);
    s->setVolume(0.2f);
    EXPECT_FLOAT_EQ(recorder.audibleGain(recorder.playingVoices()[0].id), 0.2f) << "setVolume applies at once";
}

TEST_F(Sources, PitchIsAPlaybackRateEditableWhilePlayingAndKeptWithinTwoOctaves) {
    lw::AudioSource* s = source("Engine", "test.tick"); // 0.1 s
    // Set before play(), so the rate arrives with the Play event and needs no separate Pitch
    // event.
    s->pitch = 2.0f;
    s->play();
    auto plays = recorder.events(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].pitch, 2.0f);
    step(4); // 0.067 s at double speed is 0.133 s of the clip: it has run out
    EXPECT_FALSE(s->isPlaying()) << "a higher pitch plays the clip faster";

    s->loop = true;
    s->pitch = 1.0f;
    s->play();
    struct Case {
        float asked, heard;
    };
    // The rate is kept between 1/4 and 4, and NaN falls back to normal speed. Each heard value
    // differs from the one before it, starting from 1.0, because a row that repeats it would send
    // no event and fail the count of one. Keep to that when adding rows.
    const Case cases[] = {{1.3f, 1.3f}, {9.0f, 4.0f}, {0.01f, 0.25f}, {1.0f, 1.0f}, {-1.0f, 0.25f}, {NAN, 1.0f}};
    for (const Case& c : cases) {
        recorder.clearEvents();
        s->pitch = c.asked;
        step();
        const auto pitches = recorder.events(Kind::Pitch);
        ASSERT_EQ(pitches.size(), 1u) << c.asked;
        EXPECT_FLOAT_EQ(pitches[0].pitch, c.heard) << c.asked;
    }
    recorder.clearEvents();
    // The field still holds NaN from the last row, but the rate being heard is already 1.0. What
    // counts as unchanged is the heard rate.
    s->setPitch(1.0f); // unchanged: nothing sent
    EXPECT_TRUE(recorder.events(Kind::Pitch).empty());
}

TEST_F(Sources, SetClipReplacesWhatWasPlaying) {
    lw::AudioSource* s = source("Holder", "test.half");
    // A looping clip cannot run out, so the silence after setClip must come from setClip.
    s->loop = true;
    s->play();
    s->setClip("test.tick");
    EXPECT_FALSE(s->isPlaying());
    s->play();
    s->setClip(lw::test::silentClip("test.direct", 1.0f));
    // The field takes the name of the clip handed over, so it still tells what the source plays.
    EXPECT_EQ(s->clip, "test.direct");
    s->play();
    const auto plays = recorder.events(Kind::Play);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clip, "test.tick");
    EXPECT_EQ(plays[2].clip, "test.direct") << "a clip given directly needs no library entry";
}

// Each way of ending must silence the voice and log exactly one Stop under the object's full path.
// The sounds loop, so none of them can end by itself.
TEST_F(Sources, StopWhenDisabledDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        void (*end)(lw::World&, lw::AudioSource&);
    };
    const Case cases[] = {
        {"component disabled", [](lw::World&, lw::AudioSource& s) { s.setEnabled(false); }},
        {"object deactivated", [](lw::World&, lw::AudioSource& s) { s.object().setActive(false); }},
        {"parent deactivated", [](lw::World&, lw::AudioSource& s) { s.object().parent()->setActive(false); }},
        {"object destroyed", [](lw::World& w, lw::AudioSource& s) { w.destroy(&s.object()); }},
    };
    for (const auto& c : cases) {
        recorder.clearEvents();
        lw::Object* parent = world->createObject("Parent");
        lw::AudioSource* s = source("Music", "test.half", parent);
        s->loop = true;
        s->play();
        c.end(*world, *s);
        // Lets a destruction take effect. From here on s may point to a destroyed source, so the
        // checks go through the recorder and the parent alone.
        step();
        EXPECT_TRUE(recorder.playingVoices().empty()) << c.name;
        const auto stops = recorder.events(Kind::Stop);
        ASSERT_EQ(stops.size(), 1u) << c.name;
        EXPECT_EQ(stops[0].owner, "Parent/Music") << c.name;
        // Takes the child with it, so each row starts without leftovers and the voice count after
        // the loop can be zero.
        world->destroy(parent);
        step();
    }
    EXPECT_EQ(recorder.voiceCount(), 0u) << "destroyed sources give their voices back";
}

TEST_F(Sources, PlayOnEnableStartsAtEachEnableAndDisabledSourcesRefuseToPlay) {
    lw::Object* o = world->createObject("Click");
    // Deactivated before the component is added, so adding it does not count as an enable and both
    // fields can be set first.
    o->setActive(false);
    auto* s = o->add<lw::AudioSource>();
    s->clip = "test.tick";
    s->playOnEnable = true;
    lw::LogCapture cap;
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(cap.contains("play() on the disabled audio source \"Click\" is ignored")) << cap.text();

    // setActive starts the sound at once, without a frame in between. The count of two below is
    // one Play per activation; the refused play() logged nothing.
    o->setActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(recorder.events(Kind::Play).size(), 2u);
}

TEST_F(Sources, FieldsComeFromSceneData) {
    auto content = lw::Content::empty();
    // The scene is given as text, so no content folder is needed. Its keys carry the names of the
    // AudioSource fields.
    content->addSceneText("Menu", R"({"objects": [
        {"name": "Sound", "components": [
            {"type": "AudioSource", "clip": "test.half", "volume": 0.4, "loop": true, "playOnEnable": true}]}]})");
    world.reset();
    world = std::make_unique<lw::World>(content.get());
    std::string error;
    ASSERT_TRUE(world->loadSceneNow("Menu", &error)) << error;
    // No step has run: playOnEnable takes effect while the scene loads, after the other fields
    // have been filled in.
    const auto plays = recorder.events(Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "test.half");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_TRUE(plays[0].loop);
}

TEST_F(Sources, KeepPlayingAfterABackendIsInstalledLate) {
    lw::AudioSource* s = source("Music", "test.half");
    s->play();
    // Later checks use fresh, as recorder still refers to the replaced backend. The source holds
    // on to a voice of the old one and must get a new voice at the next play().
    auto& fresh = lw::RecordingAudioBackend::installNew(); // the old voices are gone with the old backend
    EXPECT_FALSE(s->isPlaying());
    lw::Audio::setMasterVolume(0.5f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(fresh.events(Kind::Play).size(), 1u);
    EXPECT_EQ(fresh.masterVolume(), 0.5f);
}

// Hours of headless play (the soak) must not keep every event: the log keeps
// the newest ones and stays within twice the kept number.
TEST(RecordingLog, KeepsTheNewestEventsInBoundedMemory) {
    lw::RecordingAudioBackend backend;
    constexpr size_t kept = lw::RecordingAudioBackend::kKeptEvents;
    // Passes the limit several times over and ends between multiples of it, so the log is not
    // checked just after a trim.
    const size_t total = 5 * kept + 123;
    size_t largest = 0;
    for (size_t i = 0; i < total; ++i) {
        backend.setMasterVolume(float(i % 2)); // every call changes it (from 1): one event each
        largest = std::max(largest, backend.events().size());
    }
    // Measured after every call, since a look at the final size alone would miss a peak in
    // between.
    EXPECT_LE(largest, 2 * kept);
    EXPECT_GE(backend.events().size(), kept);
    EXPECT_EQ(backend.droppedEvents() + backend.events().size(), total);
    EXPECT_EQ(backend.events().back().volume, float((total - 1) % 2)) << "the newest event is kept";
    // Event number i carries volume i % 2. If the oldest are dropped in order, the first one left
    // has the number of dropped events as its index.
    EXPECT_EQ(backend.events().front().volume, float(backend.droppedEvents() % 2));
}

} // namespace
