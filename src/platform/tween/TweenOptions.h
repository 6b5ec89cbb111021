#pragma once
// The per-call settings of a tween. A call that names nothing runs 1 s, starts
// at once, eases out exponentially, plays once and follows the scaled game
// clock. Designated initialisers keep calls readable:
//   lw::Tween::moveTo(hand, p, {.ease = lw::Ease::linear, .loop = lw::Loop::loop,
//                               .ignoreTimeScale = true, .axes = lw::Axes::x});
#include "platform/core/FieldInfo.h"
#include "platform/tween/Ease.h"

#include <functional>

namespace lw {

// What happens at the end of the duration: stop, restart from the beginning,
// or run back to the start and forth again. Scene data names these.
LW_ENUM(Loop, none, loop, pingPong);

// Which channels a tween changes; the others keep whatever they hold, so two
// single-axis tweens on one object run side by side. Colours use r, g, b, a.
namespace Axes {
inline constexpr unsigned x = 1, y = 2, z = 4, w = 8;
inline constexpr unsigned r = x, g = y, b = z, a = w;
inline constexpr unsigned xy = x | y, xyz = x | y | z, all = x | y | z | w;
} // namespace Axes

struct TweenOptions {
    float duration = 1.0f;               // seconds per run (per leg for pingPong)
    float delay = 0.0f;                  // seconds before it starts, once, not per loop
    Ease ease = Ease::easeOutExpo;
    Loop loop = Loop::none;
    bool ignoreTimeScale = false;        // true: real time, runs while the game is frozen
    bool isLocal = false;                // moves: parent space instead of world space
    unsigned axes = Axes::all;           // channels to change (see Axes)
    std::function<void()> onComplete{};  // after the last value of a tween that ends by itself
};

} // namespace lw
