#pragma once
// The world's sound: one-shots, the master volume, and the per-frame upkeep of
// audio sources. One per World (registered as a world service); the sound
// holder lives across scene loads inside one world, so this is enough.
//
// Frame steps: before the components' steps (right after the clock) the
// backend's playback time moves on by the real frame time and finished
// one-shots are released; when the frame is finished, volume and loop changes
// made to sources during the frame reach the backend.
#include "platform/audio/AudioBackend.h"
#include "platform/core/WorldService.h"

#include <glm/glm.hpp>

#include <vector>

namespace lw {

// A volume as the backends get it: 0..1, NaN and below 0 silent.
float clampVolume(float v);

class AudioSource;

class AudioService : public WorldService {
public:
    explicit AudioService(World& world);
    ~AudioService() override;

    void beforeComponents(World& world) override;
    void finishFrame(World& world) override;

    // Plays the clip once, on its own voice, attached to nothing.
    void playOneShot(const ClipPtr& clip, const glm::vec3& point, float volume = 1.0f);
    size_t oneShotCount() const { return oneShots_.size(); }

    // The listener volume in [0, 1]; 0 silences every voice, playing or not.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // The installed backend. After a new install, the voices made on the old
    // one are forgotten and the master volume is applied to the new one.
    AudioBackend& backend();
    uint64_t backendGeneration() { return backend(), generation_; }

    // Audio sources report while they are enabled.
    void addSource(AudioSource* source);
    void removeSource(AudioSource* source);

private:
    std::vector<VoiceId> oneShots_;
    std::vector<AudioSource*> sources_;
    float master_ = 1.0f;
    uint64_t generation_ = 0;
};

} // namespace lw
