/*
 * Keeps a list of one-shot voices, which it owns, and one of sources, which it only points to.
 * Calls that touch voices go through backend(), which first forgets those of a replaced backend,
 * so the ids left in the list belong to the backend they are used on. Each frame, finished
 * one-shots are released early and source settings applied at the end.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_SERVICE(AudioService);

float clampVolume(float v) {
    if (!(v >= 0.0f)) return 0.0f; // also NaN
    return std::min(v, 1.0f);
}

AudioService::AudioService(World&) { backend(); }

AudioService::~AudioService() {
    AudioBackend& b = backend();
    for (VoiceId v : oneShots_) b.destroyVoice(v);
}

AudioBackend& AudioService::backend() {
    // current() comes first because it may create a backend and so move the counter read next.
    // generation_ starts at 0 and the counter at 1, so the first call sees a change and applies
    // the volume.
    AudioBackend& b = AudioBackend::current();
    if (AudioBackend::generation() != generation_) {
        // A new backend knows none of our voices; start it at our volume.
        generation_ = AudioBackend::generation();
        oneShots_.clear();
        b.setMasterVolume(master_);
    }
    return b;
}

void AudioService::beforeComponents(World& world) {
    AudioBackend& b = backend();
    b.update(world.clock().unscaledDeltaTime);
    auto done = std::remove_if(oneShots_.begin(), oneShots_.end(), [&](VoiceId v) {
        if (b.isPlaying(v)) return false;
        b.destroyVoice(v);
        return true;
    });
    oneShots_.erase(done, oneShots_.end());
}

void AudioService::finishFrame(World&) {
    // applySettings must not add or remove a source, which would invalidate this loop.
    for (AudioSource* s : sources_) s->applySettings();
}

void AudioService::playOneShot(const ClipPtr& clip, const glm::vec3& point, float volume) {
    if (!clip) return;
    AudioBackend& b = backend();
    const VoiceId v = b.createVoice("one-shot");
    if (!v) {
        Log::warning("audio", "no voice free for one-shot \"" + clip->name() + "\"");
        return;
    }
    VoicePlay how;
    how.gain = clampVolume(volume);
    how.point = point;
    b.play(v, clip, how);
    oneShots_.push_back(v);
}

void AudioService::setMasterVolume(float volume) {
    master_ = clampVolume(volume);
    backend().setMasterVolume(master_);
}

void AudioService::addSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioService::removeSource(AudioSource* source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    // The last entry fills the gap, so the order of sources is not kept; an unknown source is
    // ignored.
    if (it != sources_.end()) {
        *it = sources_.back();
        sources_.pop_back();
    }
}

} // namespace lw
