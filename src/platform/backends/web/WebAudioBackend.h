#pragma once
// The page's sound: the engine's voices played straight on a Web Audio
// AudioContext, with no OpenAL emulation in between (that emulation was a third
// of the page's script).
//
// Supports: voices with a clip, gain, pitch (playback rate) and looping; the
//           master volume; holding and resuming the whole context.
// Lacks:    positions (the game's sounds are heard flat, as on the desktop).
//
// A clip becomes an AudioBuffer the first time it plays and stays until the
// clip is gone; a voice is a GainNode under the master GainNode, and each play
// starts a fresh AudioBufferSourceNode (a source node plays only once). Where
// there is no AudioContext (under node, or a browser without Web Audio) the
// voices still exist and report nothing playing, so the game runs silently.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace lw {

class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend();
    ~WebAudioBackend() override;

    // Whether the page gave an AudioContext.
    bool hasContext() const { return hasContext_; }

    VoiceId createVoice(std::string_view owner) override;
    void destroyVoice(VoiceId voice) override;
    void play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setLooping(VoiceId voice, bool loop) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    void update(float realDeltaTime) override;

private:
    struct Voice {
        ClipPtr clip; // held while it may play, so its buffer stays
    };
    bool hasContext_ = false;
    VoiceId nextVoice_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    // The clips whose AudioBuffer the page holds, by clip id; freed in update()
    // once the clip is gone.
    std::unordered_map<uint64_t, std::weak_ptr<const AudioClip>> buffers_;
};

} // namespace lw
