#pragma once
// The system's "reduce motion" setting, as the backend reads it (a browser's
// prefers-reduced-motion; off elsewhere unless set). While it is on, moving
// tweens that play once (the slides of pages, buttons and the camera) put
// their object at the end of the move as soon as they start instead of
// gliding there; their duration, delay and on-complete call are unchanged,
// so every flow keeps its timing. Loops, scales and colours are untouched.
namespace lw {

class ReducedMotion {
public:
    static bool on();
    static void set(bool reduced);
};

} // namespace lw
