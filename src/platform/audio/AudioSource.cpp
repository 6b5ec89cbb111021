/*
 * Turns a component's fields into calls on the audio backend. Enabling fetches the service and
 * registers the source. The voice is made by the first play() that has a clip, then kept across
 * stop() and disabling until the component is destroyed. hasVoice() guards the calls on it.
 * Setters write the field and let applySettings() send only what differs from the values applied
 * last.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioService.h"
#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(AudioSource);

void AudioSource::declare(TypeBuilder<AudioSource>& t) {
    LW_FIELD(t, clip);
    LW_FIELD(t, volume).range(0, 1);
    LW_FIELD(t, loop);
    LW_FIELD(t, pitch).range(0, 10);
    LW_FIELD(t, playOnEnable);
}

namespace {
// Beyond two octaves either way a loop is noise, and OpenAL's own limit is
// implementation-defined; a broken value (NaN) plays the clip as it is.
float clampPitch(float p) {
    if (!std::isfinite(p)) return 1.0f;
    return std::clamp(p, 0.25f, 4.0f);
}
} // namespace

void AudioSource::onEnable() {
    service_ = &world().service<AudioService>();
    service_->addSource(this);
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
    service_->removeSource(this);
}

void AudioSource::onDestroy() {
    if (hasVoice()) service_->backend().destroyVoice(voice_);
    voice_ = 0;
}

bool AudioSource::hasVoice() const {
    // A voice id means something only to the backend that made it. When the service's generation
    // has moved on, the old id counts as no voice: it is neither stopped nor destroyed, and the
    // next play() makes a new one.
    return voice_ != 0 && service_ && voiceGeneration_ == service_->backendGeneration();
}

ClipPtr AudioSource::currentClip() {
    if (resolvedDirect_ && resolved_ && resolved_->name() == clip) return resolved_;
    // A null result is not kept, so the name is looked up again on each call until a clip turns
    // up. A clip set directly also lands here once `clip` is changed to another name; the name
    // then wins.
    if (resolvedDirect_ || resolvedName_ != clip || !resolved_) {
        resolvedDirect_ = false;
        resolvedName_ = clip;
        resolved_ = clip.empty() ? nullptr : Audio::clip(clip);
    }
    return resolved_;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("audio", "play() on the disabled audio source \"" + object().path() + "\" is ignored");
        return;
    }
    ClipPtr c = currentClip();
    if (!c) {
        // An unknown name has been reported by the clip library already.
        if (clip.empty()) Log::warning("audio", "audio source \"" + object().path() + "\" has no clip to play");
        return;
    }
    AudioBackend& b = service_->backend();
    if (!hasVoice()) {
        voice_ = b.createVoice(object().path());
        voiceGeneration_ = service_->backendGeneration();
        if (!voice_) {
            Log::warning("audio", "no voice free for \"" + object().path() + "\"");
            return;
        }
    }
    // Remembered as sent, after clamping, so applySettings() stays quiet until the sent value
    // changes: a pitch of 6 is kept as 4, and raising it to 8 sends nothing.
    appliedVolume_ = clampVolume(volume);
    appliedLoop_ = loop;
    appliedPitch_ = clampPitch(pitch);
    VoicePlay how;
    how.gain = appliedVolume_;
    how.pitch = appliedPitch_;
    how.loop = loop;
    how.point = transform().position();
    b.play(voice_, c, how);
}

void AudioSource::stop() {
    if (hasVoice()) service_->backend().stop(voice_);
}

bool AudioSource::isPlaying() const { return hasVoice() && service_->backend().isPlaying(voice_); }

void AudioSource::setClip(std::string_view name) {
    stop();
    clip = std::string(name);
    resolvedDirect_ = false;
    resolved_ = nullptr;
}

void AudioSource::setClip(ClipPtr c) {
    stop();
    // The name is read before the move empties `c`.
    clip = c ? c->name() : std::string();
    resolved_ = std::move(c);
    resolvedDirect_ = resolved_ != nullptr;
}

void AudioSource::setVolume(float v) {
    volume = v;
    applySettings();
}

void AudioSource::setLoop(bool l) {
    loop = l;
    applySettings();
}

void AudioSource::setPitch(float p) {
    pitch = p;
    applySettings();
}

void AudioSource::applySettings() {
    if (!hasVoice()) return;
    const float v = clampVolume(volume);
    if (v != appliedVolume_) {
        service_->backend().setGain(voice_, v);
        appliedVolume_ = v;
    }
    if (loop != appliedLoop_) {
        service_->backend().setLooping(voice_, loop);
        appliedLoop_ = loop;
    }
    const float p = clampPitch(pitch);
    if (p != appliedPitch_) {
        service_->backend().setPitch(voice_, p);
        appliedPitch_ = p;
    }
}

} // namespace lw
