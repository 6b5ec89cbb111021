/*
 * Forwards playing and volume calls to the current world's AudioService, while clip lookup asks
 * the shared library and passes null content when there is no world.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"

namespace lw {

namespace {
AudioService& service() { return World::current().service<AudioService>(); }
} // namespace

ClipPtr Audio::clip(std::string_view name) {
    const World* w = World::currentOrNull();
    return ClipLibrary::shared().get(name, w ? w->content() : nullptr);
}

void Audio::playOneShot(std::string_view clipName, const glm::vec3& point, float volume) {
    // The name is resolved here, so a clip not yet made is synthesized within this call.
    service().playOneShot(clip(clipName), point, volume);
}

void Audio::playOneShot(const ClipPtr& c, const glm::vec3& point, float volume) {
    service().playOneShot(c, point, volume);
}

void Audio::setMasterVolume(float volume) { service().setMasterVolume(volume); }

float Audio::masterVolume() { return service().masterVolume(); }

} // namespace lw
