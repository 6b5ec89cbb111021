/*
 * Translates the game's tween calls into Tweener::start calls on the target object. Moves and
 * scales go through startVec, colours and fades through startColor, and custom values straight to
 * the Tweener, each with a channel mask. Starting a tween adds a Tweener to the object if it has
 * none, while stop and count only look one up.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Object.h"
#include "platform/tween/ScreenFade.h"

#include <cassert>

namespace lw {

namespace {

using Op = Tweener::Op;

// A null object trips the assert in debug builds; with asserts compiled out the callers see null
// and start nothing.
Tweener* tweenerFor(Object* object) {
    assert(object && "Tween: called with no object; check the reference the call was given");
    return object ? &Tweener::of(*object) : nullptr;
}

void startVec(Object* object, TweenKind kind, Op op, const glm::vec3& v, TweenOptions&& options) {
    // The default axes include w, which a vector lacks, so it is dropped here: 15 & 7 = 7.
    const unsigned mask = options.axes & Axes::xyz;
    assert(mask && "Tween: options.axes names none of x, y, z");
    if (Tweener* t = tweenerFor(object)) t->start(kind, op, glm::vec4(v, 0.0f), mask, std::move(options));
}

void startColor(Object* object, Op op, const glm::vec4& v, unsigned mask, TweenOptions&& options) {
    assert(mask && "Tween: options.axes names none of r, g, b, a");
    if (Tweener* t = tweenerFor(object)) t->start(TweenKind::color, op, v, mask, std::move(options));
}

} // namespace

void Tween::moveTo(Object* o, const glm::vec3& p, TweenOptions opt) { startVec(o, TweenKind::move, Op::to, p, std::move(opt)); }
void Tween::moveFrom(Object* o, const glm::vec3& p, TweenOptions opt) { startVec(o, TweenKind::move, Op::from, p, std::move(opt)); }
void Tween::moveBy(Object* o, const glm::vec3& d, TweenOptions opt) { startVec(o, TweenKind::move, Op::by, d, std::move(opt)); }

// isLocal has no effect on scales, as the Tweener reads and writes local scale for this kind.
void Tween::scaleTo(Object* o, const glm::vec3& s, TweenOptions opt) { startVec(o, TweenKind::scale, Op::to, s, std::move(opt)); }
void Tween::scaleFrom(Object* o, const glm::vec3& s, TweenOptions opt) { startVec(o, TweenKind::scale, Op::from, s, std::move(opt)); }
void Tween::scaleBy(Object* o, const glm::vec3& d, TweenOptions opt) { startVec(o, TweenKind::scale, Op::by, d, std::move(opt)); }

void Tween::colorTo(Object* o, const Color& c, TweenOptions opt) {
    const unsigned mask = opt.axes & Axes::all;
    startColor(o, Op::to, c.vec(), mask, std::move(opt));
}
void Tween::colorFrom(Object* o, const Color& c, TweenOptions opt) {
    const unsigned mask = opt.axes & Axes::all;
    startColor(o, Op::from, c.vec(), mask, std::move(opt));
}
// The mask is fixed to alpha, so options.axes is ignored and the zeros given for r, g, b are never
// written.
void Tween::fadeTo(Object* o, float alpha, TweenOptions opt) {
    startColor(o, Op::to, glm::vec4(0, 0, 0, alpha), Axes::a, std::move(opt));
}
void Tween::fadeFrom(Object* o, float alpha, TweenOptions opt) {
    startColor(o, Op::from, glm::vec4(0, 0, 0, alpha), Axes::a, std::move(opt));
}

void Tween::valueTo(Object* o, float from, float to, TweenOptions opt, std::function<void(float)> onValue) {
    // Both ends travel in the x channel. Value tweens claim no channels from each other, so
    // several can run on one object. onValue is first called from a later advance, not from here.
    if (Tweener* t = tweenerFor(o))
        t->start(TweenKind::value, Op::to, glm::vec4(to, 0, 0, 0), Axes::x, std::move(opt), glm::vec4(from, 0, 0, 0),
                 std::move(onValue));
}

void Tween::cameraFadeTo(float opacity, TweenOptions opt) { fadeTo(&ScreenFade::ensure().object(), opacity, std::move(opt)); }
// Jumps to the opacity at once, even with a delay. On a newly created layer, whose opacity is 0, a
// call with 1 covers the screen and then clears it.
void Tween::cameraFadeFrom(float opacity, TweenOptions opt) {
    fadeFrom(&ScreenFade::ensure().object(), opacity, std::move(opt));
}

void Tween::stop(Object* o) {
    if (!o) return; // nothing to stop on an object that is gone
    // During an advance, such as from a callback, tweens are only marked dead and get removed when
    // that pass ends.
    if (auto* t = o->get<Tweener>()) t->stop();
}

void Tween::stop(Object* o, TweenKind kind) {
    if (!o) return;
    if (auto* t = o->get<Tweener>()) t->stop(kind);
}

int Tween::count(const Object* o) {
    const Tweener* t = o ? o->get<Tweener>() : nullptr;
    return t ? t->count() : 0;
}

} // namespace lw
