/*
 * Stands in for a sound device with a table of voices, a clock and an event log. Playing, stopping
 * or changing a setting updates the voice's state and then goes through record(), which stamps the
 * clock; unknown voices and unchanged settings leave no event. Time moves only in update(), which
 * also ends clips that have run out, so without it a clip played once counts as playing until it
 * is stopped.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace lw {

RecordingAudioBackend& RecordingAudioBackend::installNew() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // Taken before the unique_ptr is moved away; the move hands over ownership and leaves the
    // object where it is.
    RecordingAudioBackend& ref = *backend;
    AudioBackend::install(std::move(backend));
    return ref;
}

void RecordingAudioBackend::record(AudioEvent e) {
    e.time = now_;
    // At twice the kept number the oldest half goes, so each event is moved
    // about once: the log costs O(1) per event and never more than 2 × kept.
    if (events_.size() >= 2 * kKeptEvents) {
        // With 32768 events held, the first 16384 go and the new one makes 16385. Erasing shifts
        // the rest, so references to single events do not survive it.
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(kKeptEvents));
        dropped_ += kKeptEvents;
    }
    events_.push_back(std::move(e));
}

RecordingAudioBackend::VoiceState* RecordingAudioBackend::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const RecordingAudioBackend::VoiceState* RecordingAudioBackend::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId RecordingAudioBackend::createVoice(std::string_view owner) {
    // Ids count up from 1 and are not handed out again after a destroy, leaving 0 free to mean no
    // voice.
    const VoiceId id = nextVoice_++;
    VoiceState& v = voices_[id];
    v.id = id;
    v.owner = std::string(owner);
    return id;
}

void RecordingAudioBackend::destroyVoice(VoiceId voice) {
    // Stopping first puts a Stop event in the log while the voice still knows its owner and clip.
    if (VoiceState* v = find(voice); v && v->playing) stop(voice);
    voices_.erase(voice);
}

void RecordingAudioBackend::play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) {
    VoiceState* v = find(voice);
    if (!v || !clip) return;
    v->clip = clip;
    v->gain = how.gain;
    v->pitch = how.pitch;
    v->loop = how.loop;
    v->point = how.point;
    // Playing a voice that is already playing starts it over; the log then shows a second Play
    // with no Stop between.
    v->elapsed = 0;
    v->playing = true;
    AudioEvent e = eventOf(AudioEvent::Kind::Play, *v);
    e.point = how.point;
    e.volume = how.gain;
    e.pitch = how.pitch;
    e.loop = how.loop;
    record(std::move(e));
}

AudioEvent RecordingAudioBackend::eventOf(AudioEvent::Kind kind, const VoiceState& v) {
    AudioEvent e;
    e.kind = kind;
    e.voice = v.id;
    e.owner = v.owner;
    e.clip = v.clip ? v.clip->name() : "";
    return e;
}

void RecordingAudioBackend::stop(VoiceId voice) {
    VoiceState* v = find(voice);
    if (!v || !v->playing) return;
    v->playing = false;
    record(eventOf(AudioEvent::Kind::Stop, *v));
}

void RecordingAudioBackend::setGain(VoiceId voice, float gain) {
    VoiceState* v = find(voice);
    if (!v || v->gain == gain) return;
    v->gain = gain;
    AudioEvent e = eventOf(AudioEvent::Kind::Gain, *v);
    e.volume = gain;
    record(std::move(e));
}

void RecordingAudioBackend::setLooping(VoiceId voice, bool loop) {
    VoiceState* v = find(voice);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    AudioEvent e = eventOf(AudioEvent::Kind::Loop, *v);
    e.loop = loop;
    record(std::move(e));
}

void RecordingAudioBackend::setPitch(VoiceId voice, float pitch) {
    VoiceState* v = find(voice);
    if (!v || v->pitch == pitch) return;
    v->pitch = pitch;
    AudioEvent e = eventOf(AudioEvent::Kind::Pitch, *v);
    e.pitch = pitch;
    record(std::move(e));
}

bool RecordingAudioBackend::isPlaying(VoiceId voice) const {
    const VoiceState* v = find(voice);
    return v && v->playing;
}

void RecordingAudioBackend::setMasterVolume(float volume) {
    if (volume == master_) return;
    master_ = volume;
    AudioEvent e;
    e.kind = AudioEvent::Kind::Master;
    e.volume = volume;
    record(std::move(e));
}

void RecordingAudioBackend::update(float realDeltaTime) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(realDeltaTime > 0)) return;
    now_ += realDeltaTime;
    // Voices in id order, so the log of clips that ran out is deterministic.
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        // Elapsed counts clip seconds, not clock seconds: a 0.5 s step at pitch 2 adds 1 s. The
        // clip is not null here, since play() sets `playing` only together with a clip.
        v.elapsed += double(realDeltaTime) * double(v.pitch);
        const double length = v.clip->length();
        if (v.loop) {
            // A 2 s loop that reaches 2.3 s goes on from 0.3 s. A zero length is left out because
            // fmod would give NaN.
            if (length > 0) v.elapsed = std::fmod(v.elapsed, length);
        } else if (v.elapsed >= length - 1e-9) {
            // The margin keeps rounding in the summed steps from delaying the end by a frame. The
            // voice is only noted here, because the map's own order is unspecified.
            ended.push_back(id);
        }
    }
    std::sort(ended.begin(), ended.end());
    for (VoiceId id : ended) {
        VoiceState& v = voices_[id];
        v.playing = false;
        record(eventOf(AudioEvent::Kind::Finish, v));
    }
}

std::vector<AudioEvent> RecordingAudioBackend::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<RecordingAudioBackend::VoiceState> RecordingAudioBackend::playingVoices() const {
    std::vector<VoiceState> out;
    for (const auto& [id, v] : voices_)
        if (v.playing) out.push_back(v);
    std::sort(out.begin(), out.end(), [](const VoiceState& a, const VoiceState& b) { return a.id < b.id; });
    return out;
}

float RecordingAudioBackend::audibleGain(VoiceId voice) const {
    const VoiceState* v = find(voice);
    return v && v->playing ? v->gain * master_ : 0.0f;
}

} // namespace lw
