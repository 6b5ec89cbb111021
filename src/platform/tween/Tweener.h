#pragma once
// The running tweens of one object. The tween calls add it to the object on
// first use, so the tweens die with their object and "stop everything on this
// object" has one place to look. Like any component it only runs while its
// object is active in the scene: tweens of an inactive object wait.
#include "platform/core/Engine.h"
#include "platform/tween/TweenOptions.h"

#include <functional>
#include <vector>

namespace lw {

class Tintable;

// What a tween changes. Tweens of one kind on one object share channels: the
// newest tween to start writing a channel takes it from the older ones.
enum class TweenKind { move, scale, color, value };

class Tweener : public Component {
public:
    enum class Op { to, from, by };

    // The object's Tweener, added when missing.
    static Tweener& of(Object& object);

    // Starts a tween. `value` holds the target (to), the start (from) or the
    // offset (by); value tweens run from `start`.x to `value`.x and report
    // through onValue. `mask` selects channels (Axes).
    void start(TweenKind kind, Op op, const glm::vec4& value, unsigned mask, TweenOptions options,
               const glm::vec4& start = glm::vec4(0.0f), std::function<void(float)> onValue = {});

    // Ends tweens at once where they are; their on-complete callbacks do not run.
    void stop();
    void stop(TweenKind kind);
    // Tweens that have not ended, waiting ones included.
    int count() const;
    int count(TweenKind kind) const;

    // Frame step 8, from the tween service: advances every tween by this
    // frame's scaled or real time.
    void advance(const Clock& clock);
    bool idle() const { return tweens_.empty(); }

private:
    friend class TweenService;

    struct Tint {
        Tintable* target = nullptr;
        Color from, to;
    };
    struct Running {
        TweenKind kind = TweenKind::move;
        Op op = Op::to;
        unsigned mask = Axes::all;
        TweenOptions options;
        std::function<void(float)> onValue;
        glm::vec4 given{0.0f};  // the value of the call
        glm::vec4 from{0.0f}, to{0.0f};
        std::vector<Tint> tints;
        double delayLeft = 0;
        double elapsed = 0;
        uint64_t createdFrame = 0;
        bool writing = false; // start values captured, channels claimed
        bool dead = false;
    };

    void begin(Running& r);
    void claim(const Running& r);
    void apply(Running& r, float progress);
    glm::vec3 read(const Running& r) const;
    void write(const Running& r, const glm::vec4& v);
    void sweep();

    std::vector<Running> tweens_;
    bool advancing_ = false;
    bool tracked_ = false; // listed by the tween service
};

} // namespace lw
