#pragma once
// Sound through OpenAL: OpenAL Soft on desktop, Emscripten's OpenAL emulation
// (Web Audio) on the web, with the same code. Each voice is an AL source; each
// clip's samples go into an AL buffer on its first play and stay there while
// the clip lives. Voices are heard flat (relative to the listener, no
// panning): the game plays its effects at the world origin anyway.
//
// Without an audio device (CI machines, a phone that refuses) it logs
// "[audio] error: no audio device: the game plays silently" once and stays silent;
// every call still works and no voice ever reports playing.
#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <unordered_map>

namespace lw {

class OpenALAudioBackend : public AudioBackend {
public:
    OpenALAudioBackend();
    ~OpenALAudioBackend() override;

    bool hasDevice() const { return context_ != nullptr; }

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
        unsigned source = 0; // 0 without a device
        ClipPtr clip;        // keeps the buffer's clip alive while attached
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    unsigned bufferFor(const ClipPtr& clip);
    bool check(const char* what);

    // ALCdevice* and ALCcontext*, kept opaque so the AL headers stay in the .cpp.
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<uint64_t, Buffer> buffers_; // by clip id
    VoiceId nextVoice_ = 1;
    bool reportedError_ = false;
};

} // namespace lw
