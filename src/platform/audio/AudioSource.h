#pragma once
// A component that plays one clip: music, an engine loop, a button's click.
// The clip is named in scene data ("clip": "engineLoop") and found in the clip
// library when first played. Playing restarts the clip from its beginning;
// a disabled or destroyed source stops. `volume` and `loop` may be changed at
// any time, also while playing: the change is heard from the next frame on
// (setVolume / setLoop apply it at once). So may `pitch`, the playback rate
// (an engine loop rising with speed), kept within 0.25..4.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

#include <string>
#include <string_view>

namespace lw {

class AudioService;

class AudioSource : public Component {
public:
    std::string clip;          // clip name
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // playback rate, 0.25..4
    bool loop = false;
    bool playOnEnable = false; // starts each time the source is enabled

    void play();
    void stop();
    bool isPlaying() const;
    // Replaces the clip; whatever was playing stops.
    void setClip(std::string_view name);
    void setClip(ClipPtr clip);
    void setVolume(float v);
    void setLoop(bool l);
    void setPitch(float p);
    // The clip that play() would start (null when the name finds none).
    ClipPtr currentClip();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void declare(TypeBuilder<AudioSource>& t);

private:
    friend class AudioService;
    bool hasVoice() const;
    void applySettings(); // pushes volume/loop edits while playing

    ClipPtr resolved_;
    std::string resolvedName_;
    bool resolvedDirect_ = false; // set from a clip, not a name
    VoiceId voice_ = 0;
    uint64_t voiceGeneration_ = 0;
    AudioService* service_ = nullptr;
    float appliedVolume_ = -1.0f;
    bool appliedLoop_ = false;
    float appliedPitch_ = 1.0f;
};

} // namespace lw
