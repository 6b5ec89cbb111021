#pragma once
// The tween calls the game makes: animate an object's position, scale or
// colour, a custom value, or the full-screen fade, over time. Each call starts
// one tween with the given options (TweenOptions; nothing named means 1 s, no
// delay, easeOutExpo, once, scaled time). The tweens run in the tween step of
// each frame and end with their object. docs/tweens.md describes the rules.
#include "platform/math/Color.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/Tweener.h"

#include <glm/glm.hpp>

#include <functional>

namespace lw {

class Object;

class Tween {
public:
    // Position, in world space unless options.isLocal. "To" ends at the value,
    // "from" jumps to it now and returns to where the object is, "by" moves by
    // an offset from where the object is when the tween starts.
    static void moveTo(Object* object, const glm::vec3& position, TweenOptions options = {});
    static void moveFrom(Object* object, const glm::vec3& position, TweenOptions options = {});
    static void moveBy(Object* object, const glm::vec3& offset, TweenOptions options = {});

    // Local scale; "by" adds the amount.
    static void scaleTo(Object* object, const glm::vec3& scale, TweenOptions options = {});
    static void scaleFrom(Object* object, const glm::vec3& scale, TweenOptions options = {});
    static void scaleBy(Object* object, const glm::vec3& amount, TweenOptions options = {});

    // Colour and alpha of every Tintable component on the object. options.axes
    // picks channels for colours (Axes::a for alpha alone); fades change alpha only.
    static void colorTo(Object* object, const Color& color, TweenOptions options = {});
    static void colorFrom(Object* object, const Color& color, TweenOptions options = {});
    static void fadeTo(Object* object, float alpha, TweenOptions options = {});
    static void fadeFrom(Object* object, float alpha, TweenOptions options = {});

    // A custom value from `from` to `to`, handed to onValue every frame it
    // runs; it lives and dies with `object`.
    static void valueTo(Object* object, float from, float to, TweenOptions options,
                        std::function<void(float)> onValue);

    // The running scene's full-screen fade layer (created on first use):
    // to an opacity, or jump to it and return to the present opacity.
    static void cameraFadeTo(float opacity, TweenOptions options = {});
    static void cameraFadeFrom(float opacity, TweenOptions options = {});

    // Ends the object's tweens where they are (all, or of one kind); their
    // on-complete callbacks do not run.
    static void stop(Object* object);
    static void stop(Object* object, TweenKind kind);
    // Tweens of the object that have not ended, waiting ones included.
    static int count(const Object* object);
};

} // namespace lw
