#pragma once
// Sound on the page: the WebAudioBackend plays the engine's voices on one Web
// Audio AudioContext; this starts it and keeps it going.
//
// Browsers hold a new AudioContext "suspended" until the player touches,
// clicks or types, and only such an event may start it. Phones do not count
// touchstart as such an event (touchend and pointerup they do). So this
// listens on the document for every event that counts, as long as the page
// lives: the first one starts the sound, and a later one starts it again when
// the phone has stopped it (iOS "interrupts" it after a call or an app switch).
//
// While the page is hidden the sound is held (suspend()); coming back
// (visibilitychange, or pageshow from the back-forward cache) starts it again.
// A browser that still wants a touch for that gets it from the listeners.
#include <string>

namespace lw {

class WebAudio {
public:
    // Installs the Web Audio backend for the whole process and starts listening
    // for the player's first touch, click or key.
    static void start();
    // The page went out of sight / came back.
    static void suspend();
    static void resume();
    // Logs when the browser's sound starts or stops; once a frame.
    static void update();

    // The AudioContext's state: "running", "suspended", "interrupted",
    // "closed"; "" when there is none (no audio device, or under node).
    static std::string state();
};

} // namespace lw
