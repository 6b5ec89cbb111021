#pragma once
// Easing curves for tweens. Scene data names them (an element's ease field),
// so the set is a declared enum. Every curve runs from 0 at t = 0 to 1 at
// t = 1, except punch, which kicks toward the end and settles back at 0.
#include "platform/core/FieldInfo.h"

namespace lw {

LW_ENUM(Ease,
        linear,
        easeInQuad, easeOutQuad, easeInOutQuad,
        easeInCubic, easeOutCubic, easeInOutCubic,
        easeInQuart, easeOutQuart, easeInOutQuart,
        easeInQuint, easeOutQuint, easeInOutQuint,
        easeInSine, easeOutSine, easeInOutSine,
        easeInExpo, easeOutExpo, easeInOutExpo,
        easeInCirc, easeOutCirc, easeInOutCirc,
        easeInBack, easeOutBack, easeInOutBack,
        easeInBounce, easeOutBounce, easeInOutBounce,
        easeInElastic, easeOutElastic, easeInOutElastic,
        spring, punch);

// Progress along the curve for t in [0, 1] (t is clamped). Back, elastic and
// spring leave [0, 1] on the way; that overshoot is their point.
float easeProgress(Ease ease, float t);
// A value between start and end at t along the curve.
inline float ease(Ease e, float start, float end, float t) { return start + (end - start) * easeProgress(e, t); }

} // namespace lw
