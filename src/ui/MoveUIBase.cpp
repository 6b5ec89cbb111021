/*
 * Turns flags and numbers from scene data into tweens on the component's own object. Creation
 * fills in defaults and, for a slide, moves the element off its resting place and keeps the
 * resting coordinate in _val. Call and Reverse later slide by that coordinate, so creation has to
 * come first.
 */
#include "ui/MoveUIBase.h"

#include "platform/core/FieldTraits.h"
#include "platform/tween/Tween.h"
#include "ui/UISlide.h"

LW_REGISTER_COMPONENT(MoveUIBase);

void MoveUIBase::declare(lw::TypeBuilder<MoveUIBase>& t) {
    LW_FIELD(t, xDir);
    LW_FIELD(t, yDir);
    LW_FIELD(t, left);
    LW_FIELD(t, up);
    LW_FIELD(t, popup);
    LW_FIELD(t, scale);
    LW_FIELD(t, alphaFade);
    LW_FIELD(t, moveToPos);
    LW_FIELD(t, directPlay);
    LW_FIELD(t, time).range(0, 60);
    LW_FIELD(t, delay).range(0, 60);
    LW_FIELD(t, revdelay).range(0, 60);
    LW_FIELD(t, _val);
    LW_FIELD(t, effectType);
    LW_FIELD(t, loopType);
    LW_FIELD(t, addValue);
    LW_FIELD(t, _pos);
    t.message("CallStart", &MoveUIBase::CallStart);
    t.message("Reverse", &MoveUIBase::Reverse);
    t.message("CallWithReverse", &MoveUIBase::CallWithReverse);
    t.message("Call", &MoveUIBase::Call);
}

lw::TweenOptions MoveUIBase::options(float tweenDelay, unsigned axes) const {
    lw::TweenOptions o;
    o.duration = time;
    o.delay = tweenDelay;
    o.ease = effectType;
    o.loop = loopType;
    o.axes = axes;
    return o;
}

UISlide MoveUIBase::slideAxes() const { return UISlide{xDir, left, yDir, up}; }

void MoveUIBase::onCreate() {
    if (addValue == 0) addValue = 1;
    if (time == 0.0f) time = 1.0f;
    // For a sliding element this replaces any _val from scene data. It must run before CallStart,
    // whose slide-in reads the result.
    if (xDir || yDir) _val = slideAxes().moveOffRest(transform(), float(addValue));
    if (directPlay) CallStart();
}

void MoveUIBase::CallStart() {
    lw::Object* o = &object();
    if (popup) {
        if (_val == 0.0f) _val = -0.1f;
        lw::Tween::scaleFrom(o, {_val, _val, 0.0f}, options(delay, lw::Axes::xy));
    }
    if (scale) {
        // Pop and pulse share _val: with both flags set and _val at 0, the pop has already stored
        // -0.1, so this default of -0.02 is not used.
        if (_val == 0.0f) _val = -0.02f;
        lw::Tween::scaleBy(o, {_val, _val, 0.0f}, options(delay, lw::Axes::xy));
    }
    if (alphaFade) {
        lw::TweenOptions fade;
        fade.duration = time;
        fade.delay = revdelay;
        // Only ping-pong carries over to the fade; any other loop type fades once.
        fade.loop = loopType == lw::Loop::pingPong ? lw::Loop::pingPong : lw::Loop::none;
        lw::Tween::fadeTo(o, 0.5f, fade);
    }
    if (moveToPos) lw::Tween::moveTo(o, _pos, options(delay, lw::Axes::xyz));
    // A fading element comes in where it waits.
    if (!alphaFade) Call();
}

void MoveUIBase::Call() {
    slideAxes().slideIn(&object(), _val, options(delay, lw::Axes::x));
}

void MoveUIBase::Reverse() {
    // The exit place is one position unit off the resting place, whatever addValue is.
    lw::Object* o = &object();
    slideAxes().slideOut(o, _val, options(revdelay, lw::Axes::x));
    if (alphaFade) {
        lw::TweenOptions fade;
        // The fade-out lasts half a second whatever time is, while the slide-out uses time.
        fade.duration = 0.5f;
        fade.delay = revdelay;
        lw::Tween::fadeTo(o, 0.0f, fade);
    }
    // Pop, pulse and move-to-position are not undone.
}

void MoveUIBase::CallWithReverse() {
    // The slide-in plays even while the game is frozen; the slide-out waits on game time.
    lw::TweenOptions in = options(delay, lw::Axes::x);
    in.ignoreTimeScale = true;
    slideAxes().slideIn(&object(), _val, in);
    // Counted from this call, not from the end of the slide-in: with time 1 and delay 0.5, Reverse
    // runs 2 seconds from now, and its slide then waits revdelay more.
    invoke("Reverse", time + 1.0f);
}
