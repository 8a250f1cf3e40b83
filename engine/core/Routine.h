// A timed sequence written as a coroutine: `co_await Wait{0.5f}` waits game time,
// `co_await WaitRealtime{0.5f}` unscaled time, `co_await NextFrame{}` one frame. The world
// resumes it between frames; it never resumes after its component's object is destroyed or
// deactivated, so look references up again after every `co_await`.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

struct Wait {
    float seconds;
};
struct WaitRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
public:
    enum class Clock { Frame, Game, Realtime };

    struct promise_type {
        Clock clock = Clock::Frame;
        double until = 0.0;  // the time (of the clock) at which the wait is over
        long suspendedFrame = 0;
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        std::suspend_always await_transform(Wait wait);
        std::suspend_always await_transform(WaitRealtime wait);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine over to the world's scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};
