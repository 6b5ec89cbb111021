#include "platform/tween/Tweener.h"

#include "platform/math/Tintable.h"
#include "platform/tween/ReducedMotion.h"
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(Tweener);

namespace {
// Written this way round, progress 0 and 1 give the end values exactly.
glm::vec4 blend(const glm::vec4& a, const glm::vec4& b, float p) { return a * (1.0f - p) + b * p; }

glm::vec4 masked(const glm::vec4& base, const glm::vec4& over, unsigned mask) {
    glm::vec4 out = base;
    for (int i = 0; i < 4; ++i)
        if (mask & (1u << i)) out[i] = over[i];
    return out;
}
} // namespace

Tweener& Tweener::of(Object& object) {
    if (auto* t = object.get<Tweener>()) return *t;
    return *object.add<Tweener>();
}

void Tweener::start(TweenKind kind, Op op, const glm::vec4& value, unsigned mask, TweenOptions options,
                    const glm::vec4& start, std::function<void(float)> onValue) {
    if (!(options.delay > 0)) options.delay = 0; // negative or NaN: start now
    if (!(options.duration > 0) && options.loop != Loop::none) {
        // A loop with no length would spin forever inside one frame.
        Log::warning("tween", "looping tween on \"" + object().path() + "\" has no duration; it runs once");
        options.loop = Loop::none;
    }
    if (!tracked_) {
        world().service<TweenService>().track(*this);
        tracked_ = true;
    }
    Running r;
    r.kind = kind;
    r.op = op;
    r.mask = mask;
    r.given = value;
    r.from = start;
    r.delayLeft = options.delay;
    r.options = std::move(options);
    r.onValue = std::move(onValue);
    r.createdFrame = world().clock().frameCount;
    tweens_.push_back(std::move(r));
    // A "from" tween jumps to its start value now, delay or not, so the object
    // waits there instead of showing where it will end up.
    if (op == Op::from) {
        Running& added = tweens_.back();
        begin(added);
        apply(added, 0.0f);
        if (!advancing_) sweep();
    }
}

void Tweener::begin(Running& r) {
    switch (r.kind) {
    case TweenKind::value:
        r.to = r.given;
        break;
    case TweenKind::color: {
        r.tints.clear();
        for (Tintable* t : object().getAll<Tintable>()) {
            const glm::vec4 now = t->tint().vec();
            Tint tint{t, Color(now), Color(now)};
            if (r.op == Op::to) tint.to = Color(masked(now, r.given, r.mask));
            if (r.op == Op::by) tint.to = Color(masked(now, now + r.given, r.mask));
            if (r.op == Op::from) tint.from = Color(masked(now, r.given, r.mask));
            r.tints.push_back(tint);
        }
        if (r.tints.empty())
            Log::warning("tween", "colour tween on \"" + object().path() + "\" has nothing to tint");
        break;
    }
    case TweenKind::move:
    case TweenKind::scale: {
        const glm::vec4 now(read(r), 0.0f);
        r.from = r.to = now;
        if (r.op == Op::to) r.to = masked(now, r.given, r.mask);
        if (r.op == Op::by) r.to = masked(now, now + r.given, r.mask);
        if (r.op == Op::from) r.from = masked(now, r.given, r.mask);
        break;
    }
    }
    claim(r);
    r.writing = true;
}

void Tweener::claim(const Running& r) {
    if (r.kind == TweenKind::value) return; // custom values never conflict
    for (Running& q : tweens_) {
        if (&q == &r || q.dead || !q.writing || q.kind != r.kind) continue;
        q.mask &= ~r.mask;
        if (q.mask == 0) q.dead = true;
    }
}

glm::vec3 Tweener::read(const Running& r) const {
    const Transform& t = transform();
    if (r.kind == TweenKind::scale) return t.localScale();
    return r.options.isLocal ? t.localPosition() : t.position();
}

void Tweener::write(const Running& r, const glm::vec4& v) {
    Transform& t = transform();
    // Only the tween's own channels change: another tween may own the rest.
    const glm::vec3 p = glm::vec3(masked(glm::vec4(read(r), 0.0f), v, r.mask & Axes::xyz));
    if (r.kind == TweenKind::scale)
        t.setLocalScale(p);
    else if (r.options.isLocal)
        t.setLocalPosition(p);
    else
        t.setPosition(p);
}

void Tweener::apply(Running& r, float progress) {
    switch (r.kind) {
    case TweenKind::color:
        for (const Tint& tint : r.tints) {
            const glm::vec4 v = blend(tint.from.vec(), tint.to.vec(), progress);
            tint.target->setTint(Color(masked(tint.target->tint().vec(), v, r.mask)));
        }
        break;
    case TweenKind::value:
        if (r.onValue) r.onValue(blend(r.from, r.to, progress).x);
        break;
    case TweenKind::move:
    case TweenKind::scale:
        write(r, blend(r.from, r.to, progress));
        break;
    }
}

void Tweener::advance(const Clock& clock) {
    advancing_ = true;
    // Callbacks may start tweens (appended, first run next frame) or stop
    // them (marked dead, removed below), so index the list afresh after each.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& r = tweens_[i];
        // A tween started during this frame begins with the next one, as its
        // time only starts to run from here.
        if (r.dead || r.createdFrame == clock.frameCount) continue;
        double dt = r.options.ignoreTimeScale ? clock.unscaledDeltaTime : clock.deltaTime;
        if (r.delayLeft > 0) {
            r.delayLeft -= dt;
            if (r.delayLeft > 0) continue;
            dt = -r.delayLeft; // the rest of this frame after the delay ran out
            r.delayLeft = 0;
        }
        if (!r.writing) begin(r);
        r.elapsed += dt;

        const double d = r.options.duration;
        double u = 1.0;
        bool finished = false;
        if (!(d > 0)) {
            finished = true;
        } else if (r.options.loop == Loop::none) {
            finished = r.elapsed >= d;
            u = finished ? 1.0 : r.elapsed / d;
        } else if (r.options.loop == Loop::loop) {
            u = std::fmod(r.elapsed, d) / d;
        } else {
            // Out along the curve and back along the same curve.
            const double w = std::fmod(r.elapsed, 2.0 * d) / d;
            u = w <= 1.0 ? w : 2.0 - w;
        }
        float progress = easeProgress(r.options.ease, float(u));
        // Reduced motion: a slide is at its end from its first step on.
        if (r.kind == TweenKind::move && r.options.loop == Loop::none && ReducedMotion::on()) progress = 1.0f;

        std::function<void()> done;
        if (finished) {
            r.dead = true;
            done = std::move(r.options.onComplete);
        }
        if (r.kind == TweenKind::value) {
            // Hold the callback outside the list while it runs: it may grow the list.
            auto onValue = std::move(r.onValue);
            if (onValue) onValue(blend(r.from, r.to, progress).x);
            tweens_[i].onValue = std::move(onValue);
        } else {
            apply(r, progress);
        }
        if (done) done();
    }
    advancing_ = false;
    sweep();
}

void Tweener::stop() {
    for (Running& r : tweens_) r.dead = true;
    if (!advancing_) sweep();
}

void Tweener::stop(TweenKind kind) {
    for (Running& r : tweens_)
        if (r.kind == kind) r.dead = true;
    if (!advancing_) sweep();
}

int Tweener::count() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return !r.dead; }));
}

int Tweener::count(TweenKind kind) const {
    return int(std::count_if(tweens_.begin(), tweens_.end(),
                             [kind](const Running& r) { return !r.dead && r.kind == kind; }));
}

void Tweener::sweep() {
    std::erase_if(tweens_, [](const Running& r) { return r.dead; });
}

} // namespace lw
