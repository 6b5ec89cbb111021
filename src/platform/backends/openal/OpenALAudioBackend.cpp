/*
 * Turns voice ids and clips into OpenAL calls, with two maps as its shared state: voices by id and
 * uploaded sounds by clip id. A play looks up the voice, gets the clip's buffer (uploading it if
 * it is not there yet), attaches it to the voice's source and starts it. The voice then holds the
 * clip, while the buffer map only watches it, so the regular update can delete buffers whose clips
 * have gone. When the constructor gets no context, voices are still handed out but carry source 0,
 * which the other calls skip.
 */
#include "platform/backends/openal/OpenALAudioBackend.h"

#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace lw {

namespace {
ALCdevice* asDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* asContext(void* p) { return static_cast<ALCcontext*>(p); }
} // namespace

OpenALAudioBackend::OpenALAudioBackend() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::error("audio", "no audio device: the game plays silently");
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Both pointers stay null on this path, which is how the other methods know there is no sound.
    // The context goes before the device, since a device with a context left on it cannot be
    // closed.
    if (!context || !alcMakeContextCurrent(context)) {
        Log::error("audio", "the audio device gave no context: the game plays silently");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    // Sources sit on the listener: positions and distance play no part.
    alDistanceModel(AL_NONE);
}

OpenALAudioBackend::~OpenALAudioBackend() {
    if (!context_) return;
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        // A buffer attached to a source cannot be deleted, so every source is detached and deleted
        // before the buffers go.
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(asContext(context_));
    alcCloseDevice(asDevice(device_));
}

// Reading the error also clears it. The result is false on each failure, even when the log line is
// held back.
bool OpenALAudioBackend::check(const char* what) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return true;
    // Once: a failing device would otherwise flood the log every frame.
    if (!reportedError_) Log::error("audio", std::string(what) + " failed (OpenAL error " + std::to_string(e) + ")");
    reportedError_ = true;
    return false;
}

VoiceId OpenALAudioBackend::createVoice(std::string_view) {
    Voice v;
    if (context_) {
        // Drops any older error, so the check below judges only this call.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // Ids start at 1, so 0 matches no voice and later calls with it do nothing.
        if (!check("making a voice")) return 0;
        v.source = source;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    const VoiceId id = nextVoice_++;
    voices_[id] = std::move(v);
    return id;
}

void OpenALAudioBackend::destroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

unsigned OpenALAudioBackend::bufferFor(const ClipPtr& clip) {
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!check("making a sound buffer")) return 0;
    // The size is in bytes: 1000 samples of 16 bits make 2000.
    alBufferData(buffer, AL_FORMAT_MONO16, clip->samples().data(), ALsizei(clip->sampleCount() * sizeof(int16_t)),
                 AudioClip::sampleRate);
    if (!check("loading a sound")) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip->id()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALAudioBackend::play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip || !it->second.source) return;
    const ALuint source = it->second.source;
    // An empty or failed clip returns before the stop, so what the voice was playing goes on.
    const ALuint buffer = clip->sampleCount() ? bufferFor(clip) : 0;
    if (!buffer) return;
    // OpenAL refuses to change the buffer of a source that is playing.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcef(source, AL_GAIN, how.gain);
    alSourcef(source, AL_PITCH, how.pitch);
    alSourcei(source, AL_LOOPING, how.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    // Lets go of the previous clip, now that its buffer is detached.
    it->second.clip = clip;
    check("playing a sound");
}

// The buffer stays attached and the clip held until the next play or the voice's end.
void OpenALAudioBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourceStop(it->second.source);
}

void OpenALAudioBackend::setGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourcef(it->second.source, AL_GAIN, gain);
}

void OpenALAudioBackend::setLooping(VoiceId voice, bool loop) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::setPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it != voices_.end() && it->second.source) alSourcef(it->second.source, AL_PITCH, pitch);
}

bool OpenALAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return false;
    // Counts as not playing if the query fails and leaves this untouched.
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALAudioBackend::setMasterVolume(float volume) {
    if (context_) alListenerf(AL_GAIN, volume);
}

void OpenALAudioBackend::update(float) {
    if (!context_) return;
    // Frees the buffers of clips that are gone; a voice holds its clip while
    // the buffer is attached, so none of these is in use.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            // Erasing returns the next entry, so only the other branch advances.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lw
