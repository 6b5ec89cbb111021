#include "platform/backends/web/WebAudioBackend.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/core/Log.h"

// The page side keeps everything in Module.lwAudio: the context, the master
// gain, the buffers by clip id and the voices by id. Ids cross as doubles
// (clip ids are 64-bit counters, far below 2^53).
namespace {

EM_JS(int, lw_wa_open, (), {
    var AC = typeof window !== "undefined" ? (window.AudioContext || window.webkitAudioContext) : null;
    var audio = Module["lwAudio"] = { ctx : null, master : null, buffers : {}, voices : {} };
    if (!AC) return 0;
    try {
        audio.ctx = new AC();
    } catch (e) {
        return 0;
    }
    audio.master = audio.ctx.createGain();
    audio.master.connect(audio.ctx.destination);
    // Stops and lets go of a voice's source; its late "ended" event is dropped.
    audio.halt = function(v) {
        if (!v.source) return;
        v.source.onended = null;
        try {
            v.source.stop();
        } catch (e) {
        }
        v.source.disconnect();
        v.source = null;
        v.playing = false;
    };
    // For the browser test and the console: how many voices are sounding, by
    // a name that survives the release build's minifier.
    Module["lanewayAudioPlaying"] = function() {
        var n = 0;
        for (var id in audio.voices)
            if (audio.voices[id].playing) ++n;
        return n;
    };
    return 1;
});

EM_JS(void, lw_wa_close, (), {
    var audio = Module["lwAudio"];
    if (!audio || !audio.ctx) return;
    var closing = audio.ctx.close();
    if (closing && closing.catch) closing.catch(function() {});
    Module["lwAudio"] = null;
});

EM_JS(void, lw_wa_voice, (double id), {
    var audio = Module["lwAudio"];
    if (!audio || !audio.ctx) return;
    var gain = audio.ctx.createGain();
    gain.connect(audio.master);
    audio.voices[id] = { gain : gain, source : null, playing : false, loop : false, rate : 1 };
});

EM_JS(void, lw_wa_stop_source, (double id), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    if (v) audio.halt(v);
});

EM_JS(void, lw_wa_drop_voice, (double id), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    if (!v) return;
    audio.halt(v);
    v.gain.disconnect();
    delete audio.voices[id];
});

// Copies the clip's 16-bit samples into a new AudioBuffer (at the clip's own
// rate; the context resamples) unless the page has it already.
EM_JS(void, lw_wa_buffer, (double clipId, const int16_t* samples, int count, int rate), {
    var audio = Module["lwAudio"];
    if (!audio || !audio.ctx || audio.buffers[clipId]) return;
    var buffer = audio.ctx.createBuffer(1, count, rate);
    var data = buffer.getChannelData(0);
    var from = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[from + i] / 32768;
    audio.buffers[clipId] = buffer;
});

EM_JS(void, lw_wa_drop_buffer, (double clipId), {
    var audio = Module["lwAudio"];
    if (audio) delete audio.buffers[clipId];
});

EM_JS(void, lw_wa_play, (double id, double clipId, float gain, float rate, int loop), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    var buffer = audio && audio.buffers[clipId];
    if (!v || !buffer) return;
    audio.halt(v);
    var source = audio.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.playbackRate.value = rate;
    source.connect(v.gain);
    v.gain.gain.value = gain;
    v.loop = !!loop;
    v.rate = rate;
    v.source = source;
    v.playing = true;
    source.onended = function() {
        if (v.source === source) v.playing = false;
    };
    source.start();
});

EM_JS(void, lw_wa_gain, (double id, float gain), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    if (v) v.gain.gain.value = gain;
});

EM_JS(void, lw_wa_loop, (double id, int loop), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    if (!v) return;
    v.loop = !!loop;
    if (v.source) v.source.loop = !!loop;
});

EM_JS(void, lw_wa_rate, (double id, float rate), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    if (!v) return;
    v.rate = rate;
    if (v.source) v.source.playbackRate.value = rate;
});

// A voice plays from its start until its source ends (never, while looping)
// or is stopped. While the browser holds the context (before the first touch,
// or a hidden page) a started sound counts as playing, as it would resume.
EM_JS(int, lw_wa_playing, (double id), {
    var audio = Module["lwAudio"];
    var v = audio && audio.voices[id];
    return v && v.playing ? 1 : 0;
});

EM_JS(void, lw_wa_master, (float volume), {
    var audio = Module["lwAudio"];
    if (audio && audio.master) audio.master.gain.value = volume;
});

} // namespace

namespace lw {

WebAudioBackend::WebAudioBackend() {
    hasContext_ = lw_wa_open() != 0;
    if (!hasContext_) Log::warning("audio", "this browser gives no Web Audio: the game plays silently");
}

WebAudioBackend::~WebAudioBackend() { lw_wa_close(); }

VoiceId WebAudioBackend::createVoice(std::string_view) {
    const VoiceId id = nextVoice_++;
    voices_[id] = {};
    lw_wa_voice(double(id));
    return id;
}

void WebAudioBackend::destroyVoice(VoiceId voice) {
    if (voices_.erase(voice)) lw_wa_drop_voice(double(voice));
}

void WebAudioBackend::play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip || clip->sampleCount() == 0) return;
    if (buffers_.emplace(clip->id(), clip).second)
        lw_wa_buffer(double(clip->id()), clip->samples().data(), int(clip->sampleCount()), AudioClip::sampleRate);
    it->second.clip = clip;
    lw_wa_play(double(voice), double(clip->id()), how.gain, std::clamp(how.pitch, 0.25f, 4.0f), how.loop ? 1 : 0);
}

void WebAudioBackend::stop(VoiceId voice) {
    if (voices_.count(voice)) lw_wa_stop_source(double(voice));
}

void WebAudioBackend::setGain(VoiceId voice, float gain) {
    if (voices_.count(voice)) lw_wa_gain(double(voice), gain);
}

void WebAudioBackend::setLooping(VoiceId voice, bool loop) {
    if (voices_.count(voice)) lw_wa_loop(double(voice), loop ? 1 : 0);
}

void WebAudioBackend::setPitch(VoiceId voice, float pitch) {
    if (voices_.count(voice)) lw_wa_rate(double(voice), std::clamp(pitch, 0.25f, 4.0f));
}

bool WebAudioBackend::isPlaying(VoiceId voice) const { return voices_.count(voice) && lw_wa_playing(double(voice)); }

void WebAudioBackend::setMasterVolume(float volume) { lw_wa_master(volume); }

void WebAudioBackend::update(float) {
    // A voice that has finished lets go of its clip, so a clip the game dropped
    // can free its buffer below.
    for (auto& [id, v] : voices_)
        if (v.clip && !lw_wa_playing(double(id))) v.clip.reset();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.expired()) {
            lw_wa_drop_buffer(double(it->first));
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lw
