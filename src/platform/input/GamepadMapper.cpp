/*
 * Turns gamepad states into key presses and releases. update() builds the set of keys the pad asks
 * for now, compares it with held_ from the previous call and reports only the differences to the
 * builder. The stick acts as at most one direction key, remembered in stick_ between calls.
 */
#include "platform/input/GamepadMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputBuilder.h"

namespace lw {
namespace {
// One bit per key in 32 bits, so key values must stay below 32.
constexpr std::uint32_t bit(Key k) { return 1u << int(k); }
constexpr int none = -1;
float finite(float v) { return std::isfinite(v) ? v : 0.0f; }
} // namespace

GamepadState GamepadState::combined(const GamepadState& o) const {
    if (!o.connected) return *this;
    if (!connected) return o;
    GamepadState c = *this;
    c.a |= o.a;
    c.b |= o.b;
    c.start |= o.start;
    c.up |= o.up;
    c.down |= o.down;
    c.left |= o.left;
    c.right |= o.right;
    // The stick pushed further wins with both its axes; mixing axes from two pads would give a
    // direction neither is pointing in.
    if (std::hypot(finite(o.stickX), finite(o.stickY)) > std::hypot(finite(stickX), finite(stickY))) {
        c.stickX = o.stickX;
        c.stickY = o.stickY;
    }
    return c;
}

Key GamepadMapper::stickKey(const GamepadState& pad) const {
    const float x = finite(pad.stickX), y = finite(pad.stickY);
    // Held: it stays while its own axis is past the release point.
    if (stick_ != none) {
        const Key k = Key(stick_);
        const float along = (k == Key::Left) ? -x : (k == Key::Right) ? x : (k == Key::Up) ? y : -y;
        // The held direction is tried first, so it persists even when the other axis is pushed
        // further.
        if (along > releaseAt) return k;
    }
    // A tie goes to the horizontal axis: with x = -0.8 and y = 0.8, both past pushAt, the result
    // is Left.
    if (std::abs(x) >= std::abs(y) && std::abs(x) > pushAt) return x < 0.0f ? Key::Left : Key::Right;
    if (std::abs(y) > pushAt) return y < 0.0f ? Key::Down : Key::Up;
    return Key(none);
}

void GamepadMapper::update(const GamepadState& pad, InputBuilder& builder) {
    std::uint32_t want = 0;
    if (pad.connected) {
        const Key s = stickKey(pad);
        stick_ = int(s);
        // Stick and d-pad set the same bit, so letting go of one while the other still points that
        // way sends no release.
        if (stick_ != none) want |= bit(s);
        if (pad.left) want |= bit(Key::Left);
        if (pad.right) want |= bit(Key::Right);
        if (pad.up) want |= bit(Key::Up);
        if (pad.down) want |= bit(Key::Down);
        if (pad.a) want |= bit(Key::Enter);
        if (pad.b) want |= bit(Key::Escape);
        if (pad.start) want |= bit(Key::Pause);
    } else {
        stick_ = none;
    }
    // Ups before downs, so a d-pad rolled from left to right in one frame is
    // two swipes in order rather than a key held through.
    for (int k = 0; k < keyCount; ++k)
        if ((held_ & ~want) & (1u << k)) builder.keyUp(Key(k));
    for (int k = 0; k < keyCount; ++k)
        if ((want & ~held_) & (1u << k)) builder.keyDown(Key(k));
    held_ = want;
}

void GamepadMapper::releaseAll(InputBuilder& builder) {
    // Relies on a default state pressing nothing, so that each key in held_ gets its release.
    update(GamepadState{}, builder);
}

} // namespace lw
