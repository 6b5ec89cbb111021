// The page's sound backend against a stand-in AudioContext that records what
// it is asked (node has no Web Audio), and without any context at all.
#include <gtest/gtest.h>
#include <emscripten/emscripten.h>

#include "platform/audio/AudioClip.h"
#include "platform/backends/web/WebAudioBackend.h"

namespace lw {
namespace {

// A stand-in for the browser's AudioContext that counts what it is asked.
EM_JS(void, fake_audio_install, (), {
    var log = Module["fakeAudio"] = {buffers : 0, samples : [], started : 0, stopped : 0, sources : []};
    function param(v) { return {value : v}; }
    function node() { return {connect : function() {}, disconnect : function() {}}; }
    globalThis.window = {
        AudioContext : function() {
            this.destination = node();
            this.state = "suspended";
            this.createGain = function() {
                var n = node();
                n.gain = param(1);
                return n;
            };
            this.createBuffer = function(channels, count, rate) {
                log.buffers++;
                var data = new Float32Array(count);
                log.samples.push(data);
                return {getChannelData : function() { return data; }, rate : rate};
            };
            this.createBufferSource = function() {
                var s = node();
                s.playbackRate = param(1);
                s.loop = false;
                s.start = function() {
                    log.started++;
                    s.firstEnd = s.onended; // what a late "ended" event would still call
                };
                s.stop = function() { log.stopped++; };
                log.sources.push(s);
                return s;
            };
            this.close = function() { return Promise.resolve(); };
        }
    };
});

EM_JS(void, fake_audio_remove, (), { delete globalThis.window; });

// 0 buffers made, 1 sources started, 2 sources stopped.
EM_JS(int, fake_audio_count, (int which), {
    var log = Module["fakeAudio"];
    return [ log.buffers, log.started, log.stopped ][which];
});

EM_JS(void, fake_audio_end_last, (), {
    var sources = Module["fakeAudio"].sources;
    var s = sources[sources.length - 1];
    if (s.onended) s.onended();
});

// The first source's own end, as a stopped source's "ended" event comes late.
EM_JS(void, fake_audio_end_first, (), {
    var s = Module["fakeAudio"].sources[0];
    if (s.firstEnd) s.firstEnd();
});


class WebAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        fake_audio_install();
    }
    void TearDown() override {
        fake_audio_remove();
    }
    enum Counter { buffers, started, stopped };
    static int count(Counter which) {
        return fake_audio_count(int(which));
    }
    static void endLastSource() {
        fake_audio_end_last();
    }
    ClipPtr clip = AudioClip::fromFloats("beep", {0.0f, 0.5f, -1.0f, 1.0f});
};

TEST_F(WebAudioBackendTest, PlaysAClipOnceAndKnowsWhenItEnded) {
    WebAudioBackend backend;
    ASSERT_TRUE(backend.hasContext());
    const VoiceId voice = backend.createVoice("test");
    ASSERT_NE(voice, 0u);
    EXPECT_FALSE(backend.isPlaying(voice));

    backend.play(voice, clip, {.gain = 0.5f, .pitch = 2.0f});
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_EQ(count(started), 1);
    EXPECT_EQ(EM_ASM_DOUBLE({ return Module["fakeAudio"].sources[0].playbackRate.value; }), 2.0);
    // The samples arrive as floats in [-1, 1).
    EXPECT_NEAR(EM_ASM_DOUBLE({ return Module["fakeAudio"].samples[0][2]; }), -1.0, 1e-4);
    EXPECT_NEAR(EM_ASM_DOUBLE({ return Module["fakeAudio"].samples[0][1]; }), 0.5, 1e-4);

    endLastSource();
    EXPECT_FALSE(backend.isPlaying(voice));

    // Playing the same clip again makes a new source but not a new buffer.
    backend.play(voice, clip, {.loop = true});
    EXPECT_EQ(count(buffers), 1);
    EXPECT_EQ(count(started), 2);
    EXPECT_TRUE(EM_ASM_INT({ return Module["fakeAudio"].sources[1].loop ? 1 : 0; }));
    const int stoppedBefore = count(stopped);
    backend.stop(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
    EXPECT_EQ(count(stopped), stoppedBefore + 1);
}

TEST_F(WebAudioBackendTest, AReplayedVoiceIgnoresTheEndOfItsOldSound) {
    WebAudioBackend backend;
    const VoiceId voice = backend.createVoice("test");
    backend.play(voice, clip, {});
    backend.play(voice, clip, {});
    // The first source's end (stopped by the replay) arrives late.
    fake_audio_end_first();
    EXPECT_TRUE(backend.isPlaying(voice));
}

TEST_F(WebAudioBackendTest, FreesABufferOnceItsClipIsGoneAndNoVoiceHoldsIt) {
    WebAudioBackend backend;
    const VoiceId voice = backend.createVoice("test");
    backend.play(voice, clip, {});
    clip.reset();
    backend.update(0.016f);
    endLastSource();
    backend.update(0.016f); // the voice lets go, then the buffer goes
    EXPECT_EQ(EM_ASM_INT({ return Object.keys(Module["lwAudio"].buffers).length; }), 0);
    backend.destroyVoice(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
}

TEST(WebAudioBackendWithoutContext, VoicesExistAndStaySilent) {
    WebAudioBackend backend; // node: no window, no AudioContext
    EXPECT_FALSE(backend.hasContext());
    const VoiceId voice = backend.createVoice("test");
    EXPECT_NE(voice, 0u);
    backend.play(voice, AudioClip::fromFloats("beep", {0.1f}), {.loop = true});
    backend.setGain(voice, 0.3f);
    backend.setPitch(voice, 1.5f);
    backend.setMasterVolume(0.5f);
    backend.update(0.016f);
    EXPECT_FALSE(backend.isPlaying(voice));
    backend.destroyVoice(voice);
}

} // namespace
} // namespace lw
