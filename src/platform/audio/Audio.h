#pragma once
// The game's access to sound in the running world:
//   lw::Audio::playOneShot("boost", {0, 0, 0});
//   lw::Audio::setMasterVolume(soundOff ? 0.0f : 1.0f);
#include "platform/audio/AudioClip.h"

#include <glm/glm.hpp>

#include <string_view>

namespace lw {

class Audio {
public:
    // The clip by name from the clip library, synthesized on first use from
    // the running world's content. Null (logged once) when there is none.
    static ClipPtr clip(std::string_view name);
    // Plays once at `point`, independent of any audio source. A missing clip
    // plays nothing.
    static void playOneShot(std::string_view clipName, const glm::vec3& point, float volume = 1.0f);
    static void playOneShot(const ClipPtr& clip, const glm::vec3& point, float volume = 1.0f);
    // The listener volume, 0..1, over every source and one-shot.
    static void setMasterVolume(float volume);
    static float masterVolume();
};

} // namespace lw
