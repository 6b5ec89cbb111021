#pragma once
// A UI element that places itself off its resting place and slides (or
// pulses, or fades) in by itself on its first frame. The slides ignore the
// time scale, so it also plays on a frozen screen.
#include "platform/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

class UIAnimationForBetween : public lw::Component {
public:
    bool xDir = false;
    bool yDir = false;
    bool left = false;
    bool up = false;
    bool scale = false;
    bool alphaFade = false;
    float time = 0.0f;  // 0 means 1
    float delay = 0.0f;
    float _val = 0.0f;  // the resting coordinate of a slide, or the pulse amount
    lw::Ease effectType = lw::Ease::linear;
    lw::Loop loopType = lw::Loop::none;
    int addValue = 0; // how far off its resting place the element waits; 0 means 1

    void onFirstFrame() override { CallStart(); }
    void CallStart();
    void Animate();
    void ReverseAnimate();

    static void declare(lw::TypeBuilder<UIAnimationForBetween>& t);

private:
    lw::TweenOptions slide(float tweenDelay, unsigned axes) const;
};
