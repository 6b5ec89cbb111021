#pragma once
// The game's read access to this frame's input. The frame loop stores the
// builder's snapshot here in its first step ("input snapshot"); everything after
// that in the frame reads the same values, however many events arrive meanwhile.
#include <glm/glm.hpp>

#include "platform/input/InputState.h"

namespace lw {

class Input {
public:
    static const InputState& state();
    static void setState(const InputState& state);

    static int touchCount() { return state().touchCount(); }
    static const Touch& touch(int i) { return state().touch(i); }
    static bool pointerPressed() { return state().pointerPressed; }
    static bool pointerHeld() { return state().pointerHeld; }
    static bool pointerReleased() { return state().pointerReleased; }
    static glm::vec2 pointerPosition() { return state().pointerPosition; }
    static bool backPressed() { return state().backPressed; }
    static float verticalAxis() { return state().verticalAxis; }
    static int screenWidth() { return state().screenWidth; }
    static int screenHeight() { return state().screenHeight; }
    static bool touchScreen() { return state().touchScreen; }
    static bool keyPressed(Key key) { return state().keyPressed(key); }
    static bool keyHeld(Key key) { return state().keyHeld(key); }
};

} // namespace lw
