#include "platform/backends/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/backends/web/WebAudioBackend.h"
#include "platform/core/Log.h"

namespace {

// The context lives in Module.lwAudio (WebAudioBackend). Under node there is
// no document and no AudioContext: every call does nothing.

EM_JS(void, lw_audio_listen, (), {
    if (typeof document === "undefined") return;
    var context = function() { return Module["lwAudio"] ? Module["lwAudio"].ctx : null; };
    // For the browser test and the console: the sound's AudioContext, by a
    // name that survives the release build's minifier.
    Module["lanewayAudioContext"] = context;
    // Also what WebAudio::resume() calls (lw_audio_resume), by a name the minifier keeps.
    var wake = Module["lanewayAudioWake"] = function() {
        if (document.hidden) return;
        var ac = context();
        if (ac && ac.state !== "running" && ac.state !== "closed" && ac.resume) {
            var started = ac.resume();
            if (started && started.catch) started.catch(function() {});
        }
    };
    // Capture phase: the game's own touch handlers stop nothing before this.
    ["pointerup", "touchend", "mousedown", "keydown", "click"].forEach(function(type) {
        document.addEventListener(type, wake, {capture : true, passive : true});
    });
    window.addEventListener("pageshow", wake);
});

EM_JS(void, lw_audio_suspend, (), {
    var ac = Module["lwAudio"] ? Module["lwAudio"].ctx : null;
    if (ac && ac.state === "running" && ac.suspend) {
        var held = ac.suspend();
        if (held && held.catch) held.catch(function() {});
    }
});

EM_JS(void, lw_audio_resume, (), {
    if (Module["lanewayAudioWake"]) Module["lanewayAudioWake"]();
});

// 0 no context, 1 running, 2 suspended, 3 interrupted (iOS), 4 closed.
EM_JS(int, lw_audio_state, (), {
    var ac = Module["lwAudio"] ? Module["lwAudio"].ctx : null;
    if (!ac) return 0;
    var state = ac.state;
    return state === "running" ? 1 : state === "suspended" ? 2 : state === "interrupted" ? 3 : 4;
});

int lastState = -1;
bool wasRunning = false;

} // namespace

namespace lw {

void WebAudio::start() {
    AudioBackend::install(std::make_unique<WebAudioBackend>());
    lw_audio_listen();
}

void WebAudio::suspend() { lw_audio_suspend(); }

void WebAudio::resume() { lw_audio_resume(); }

void WebAudio::update() {
    const int state = lw_audio_state();
    if (state == lastState) return;
    if (state == 1) {
        Log::info("audio", wasRunning ? "sound is back on" : "sound is on");
        wasRunning = true;
    } else if ((state == 2 || state == 3) && !wasRunning) {
        Log::info("audio", "the browser holds the sound until the first touch, click or key");
    }
    lastState = state;
}

std::string WebAudio::state() {
    switch (lw_audio_state()) {
    case 1: return "running";
    case 2: return "suspended";
    case 3: return "interrupted";
    case 4: return "closed";
    default: return "";
    }
}

} // namespace lw
