#pragma once
// Slide, pop, pulse and fade motion of one UI element, described by scene
// data and played through the tween service. The element waits off its
// resting place from its creation on; CallStart brings it in, Reverse takes it
// out again. _val keeps the resting coordinate for the element's life, so it
// can come in and go out any number of times.
#include "platform/core/Engine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

#include <glm/glm.hpp>

struct UISlide;

class MoveUIBase : public lw::Component {
public:
    bool xDir = false;
    bool yDir = false;
    bool left = false;
    bool up = false;
    bool popup = false;
    bool scale = false;
    bool alphaFade = false;
    bool moveToPos = false;
    bool directPlay = false;
    float time = 0.0f;    // tween duration; 0 means 1
    float delay = 0.0f;   // slide-in, pop, pulse and move-to-position
    float revdelay = 0.0f; // slide-out and both fades
    float _val = 0.0f;    // resting coordinate of a slide, or the pop / pulse amount
    lw::Ease effectType = lw::Ease::linear;
    lw::Loop loopType = lw::Loop::none;
    int addValue = 0; // how far off its resting place the element waits; 0 means 1
    glm::vec3 _pos{0.0f};

    void onCreate() override;
    // Slide-in (with pop, pulse, fade-in and move-to-position, as flagged).
    void CallStart();
    // Slide-out to the exit place, one position unit off the resting place, and fade-out.
    void Reverse();
    // Slide-in that plays while the game is frozen, and the slide-out time + 1 s later.
    void CallWithReverse();
    void Call();

    static void declare(lw::TypeBuilder<MoveUIBase>& t);

private:
    lw::TweenOptions options(float tweenDelay, unsigned axes) const;
    UISlide slideAxes() const;
};
