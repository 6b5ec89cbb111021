/*
 * Turns a component's settings into tweens on its own object. The start step fills in defaults,
 * moves a sliding element away and stores where it belongs; the animate step then tweens back to
 * that stored coordinate, so it has to run second. The reverse step uses the same coordinate to
 * send the element out again.
 */
#include "ui/UIAnimationForBetween.h"

#include "platform/core/FieldTraits.h"
#include "platform/tween/Tween.h"
#include "ui/UISlide.h"

LW_REGISTER_COMPONENT(UIAnimationForBetween);

void UIAnimationForBetween::declare(lw::TypeBuilder<UIAnimationForBetween>& t) {
    LW_FIELD(t, xDir);
    LW_FIELD(t, yDir);
    LW_FIELD(t, left);
    LW_FIELD(t, up);
    LW_FIELD(t, scale);
    LW_FIELD(t, alphaFade);
    LW_FIELD(t, time);
    LW_FIELD(t, delay);
    LW_FIELD(t, _val);
    LW_FIELD(t, effectType);
    LW_FIELD(t, loopType);
    LW_FIELD(t, addValue);
    t.message("CallStart", &UIAnimationForBetween::CallStart);
    t.message("Animate", &UIAnimationForBetween::Animate);
    t.message("ReverseAnimate", &UIAnimationForBetween::ReverseAnimate);
}

// Settings common to both slide directions. The axes given here are only a start value: UISlide
// sets them again for each tween.
lw::TweenOptions UIAnimationForBetween::slide(float tweenDelay, unsigned axes) const {
    lw::TweenOptions o;
    o.duration = time;
    o.delay = tweenDelay;
    o.ease = effectType;
    o.loop = loopType;
    o.ignoreTimeScale = true;
    o.axes = axes;
    return o;
}

// Takes the current position as the resting one, so a sliding element must be at rest when this
// runs.
void UIAnimationForBetween::CallStart() {
    if (addValue == 0) addValue = 1;
    if (time == 0.0f) time = 1.0f;
    // Waits off its resting place exactly as a MoveUIBase element does.
    if (xDir || yDir) _val = UISlide{xDir, left, yDir, up}.moveOffRest(transform(), float(addValue));
    Animate();
}

void UIAnimationForBetween::Animate() {
    lw::Object* o = &object();
    UISlide{xDir, left, yDir, up}.slideIn(o, _val, slide(delay, lw::Axes::x));
    if (scale) {
        lw::TweenOptions pulse;
        pulse.duration = time;
        pulse.delay = delay;
        pulse.loop = loopType;
        pulse.ease = effectType;
        pulse.axes = lw::Axes::xy;
        lw::Tween::scaleBy(o, {_val, _val, 0.0f}, pulse);
    }
    // The fade has its own fixed half second and starts without the configured delay.
    if (alphaFade) {
        lw::TweenOptions fade;
        fade.duration = 0.5f;
        lw::Tween::fadeFrom(o, 0.0f, fade);
    }
}

void UIAnimationForBetween::ReverseAnimate() {
    lw::Object* o = &object();
    // Leaves at once: the configured delay applies only to coming in.
    UISlide{xDir, left, yDir, up}.slideOut(o, _val, slide(0.0f, lw::Axes::x));
}
