#pragma once
// Timed sequences: coroutines owned by a component that wait on the frame clock.
//
//   lw::Sequence CarController::After(float t) {
//       co_await lw::seconds(t);
//       ...
//   }
//   startSequence(After(1.0f));
//
// The world resumes them in step 6 of the frame (with the due delayed calls).
// A wait always lasts at least until the next frame.
#include "platform/core/Clock.h"
#include "platform/core/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace lw {

class Sequence {
public:
    enum class Wait { None, NextFrame, Time };

    struct promise_type {
        Wait wait = Wait::None;
        TimeMode mode = TimeMode::Scaled;
        double until = 0.0;
        uint64_t suspendedFrame = 0;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// The clock of the world that runs sequences; set by the world.
const Clock& sequenceClock();

struct WaitAwaiter {
    Sequence::Wait wait;
    TimeMode mode;
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        const Clock& c = sequenceClock();
        p.wait = wait;
        p.mode = mode;
        p.until = c.now(mode) + duration;
        p.suspendedFrame = c.frameCount;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits t seconds of game time (stretched by the time scale; never ends at 0).
inline detail::WaitAwaiter seconds(double t) { return {Sequence::Wait::Time, TimeMode::Scaled, t}; }
// Waits t seconds of real time, whatever the time scale.
inline detail::WaitAwaiter unscaledSeconds(double t) { return {Sequence::Wait::Time, TimeMode::Unscaled, t}; }
// Waits until the next frame.
inline detail::WaitAwaiter nextFrame() { return {Sequence::Wait::NextFrame, TimeMode::Scaled, 0.0}; }

} // namespace lw
