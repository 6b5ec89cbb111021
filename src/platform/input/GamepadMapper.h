#pragma once
// A gamepad as the keys the game already knows, so a pad plays every screen
// the keyboard does and a recording of it is an ordinary input timeline:
//
//   d-pad, left stick   arrows (each push one swipe, as an arrow key)
//   A                   Enter (the screen's main button: PLAY, NEXT, resume)
//   B                   Escape (back; pauses a drive)
//   Start               Pause (opens the pause page)
//
// Backends read their pads once a frame into GamepadState (the standard
// layout: A bottom, B right) and hand it to update(), which turns changes
// into keyDown / keyUp on the builder. The stick counts as pushed past
// pushAt along its stronger axis and lets go below releaseAt, so a stick
// resting near the middle or wobbling at the edge makes no extra swipes.
#include <cstdint>

#include "platform/input/InputState.h"

namespace lw {

class InputBuilder;

struct GamepadState {
    bool connected = false;
    bool a = false, b = false, start = false;
    bool up = false, down = false, left = false, right = false; // the d-pad
    float stickX = 0.0f; // left stick, -1 (left) .. 1 (right)
    float stickY = 0.0f; // -1 (down) .. 1 (up)

    // Two pads as one: any button held on either, the stick pushed further.
    GamepadState combined(const GamepadState& other) const;
};

class GamepadMapper {
public:
    static constexpr float pushAt = 0.6f;
    static constexpr float releaseAt = 0.3f;

    void update(const GamepadState& pad, InputBuilder& builder);
    // Lets go of whatever the pad holds (the page was hidden, the pad unplugged).
    void releaseAll(InputBuilder& builder);
    std::uint32_t held() const { return held_; } // bits indexed by Key

private:
    Key stickKey(const GamepadState& pad) const;

    std::uint32_t held_ = 0;
    int stick_ = -1; // the Key the stick holds, or -1
};

} // namespace lw
