#pragma once
// Where sound goes: the device (OpenAL on desktop, Web Audio on the page) or a
// recording (headless runs and tests). The engine talks to the
// backend through voices: a voice plays one clip at a time with a gain, once or
// looping. Voices are cheap; the audio service makes one per audio source and
// one per one-shot.
//
// One backend serves the whole process. Install it at start-up, before the
// world makes voices; installing another later drops the old voices (their
// owners notice through generation() and make new ones on their next play).
// Without an install, the first use gets a RecordingAudioBackend, so tests and
// the headless runner need no set-up.
#include "platform/audio/AudioClip.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace lw {

// 0 is never a voice: a backend that cannot make one returns it.
using VoiceId = uint32_t;

struct VoicePlay {
    float gain = 1.0f;
    float pitch = 1.0f; // playback rate: 2 plays an octave higher and twice as fast
    bool loop = false;
    glm::vec3 point{0.0f}; // where in the world; sounds are heard flat (no panning)
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // `owner` names who uses the voice ("Menu/Music" or "one-shot"), for logs.
    virtual VoiceId createVoice(std::string_view owner) = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    // Starts `clip` from its beginning, replacing whatever the voice played.
    virtual void play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void setLooping(VoiceId voice, bool loop) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // The listener volume, applied on top of every voice's gain.
    virtual void setMasterVolume(float volume) = 0;
    // Once per frame with the real frame time (sound runs on real time: a
    // slowed or frozen game does not slow or hold its sounds).
    virtual void update(float realDeltaTime) = 0;

    static void install(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& current();
    // Counts installs, so holders of voices can tell theirs are gone.
    static uint64_t generation();
};

} // namespace lw
