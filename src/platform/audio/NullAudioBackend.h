#pragma once
// Silence: the backend a process has until it installs one. Voices exist (so
// sources and one-shots work unchanged) but never play; nothing is kept.
#include "platform/audio/AudioBackend.h"

namespace lw {

class NullAudioBackend final : public AudioBackend {
public:
    VoiceId createVoice(std::string_view) override { return ++lastVoice_ == 0 ? ++lastVoice_ : lastVoice_; }
    void destroyVoice(VoiceId) override {}
    void play(VoiceId, const ClipPtr&, const VoicePlay&) override {}
    void stop(VoiceId) override {}
    void setGain(VoiceId, float) override {}
    void setLooping(VoiceId, bool) override {}
    void setPitch(VoiceId, float) override {}
    bool isPlaying(VoiceId) const override { return false; }
    void setMasterVolume(float) override {}
    void update(float) override {}

private:
    VoiceId lastVoice_ = 0;
};

} // namespace lw
