#ifdef LANEWAY_HAS_OPENAL
#include "AudioFixture.h"

#include "platform/backends/openal/OpenALAudioBackend.h"

namespace {

// CI machines have no sound card: the backend must then stay silent and
// harmless. Where a device exists, voices really play.
TEST(OpenALAudioBackend, PlaysOnADeviceAndFailsSoftlyWithoutOne) {
    lw::LogCapture cap;
    lw::OpenALAudioBackend backend;
    const auto clip = lw::test::silentClip("quiet", 0.5f);
    const lw::VoiceId v = backend.createVoice("test");
    ASSERT_NE(v, 0u);
    lw::VoicePlay how;
    how.loop = true;
    backend.play(v, clip, how);
    backend.setGain(v, 0.5f);
    backend.setMasterVolume(0.0f);
    backend.update(1.0f / 60.0f);
    if (!backend.hasDevice()) {
        EXPECT_TRUE(cap.contains("[audio] error: no audio device: the game plays silently")) << cap.text();
        EXPECT_FALSE(backend.isPlaying(v));
    } else {
        EXPECT_TRUE(backend.isPlaying(v));
    }
    backend.stop(v);
    EXPECT_FALSE(backend.isPlaying(v));
    backend.destroyVoice(v);
    EXPECT_FALSE(backend.isPlaying(v));
}

} // namespace
#endif
