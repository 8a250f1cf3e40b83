/*
 * Each co_await writes into the promise which clock it waits on and when, then suspends without
 * resuming anything itself.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

std::suspend_always Routine::promise_type::await_transform(Wait wait) {
    const Time& time = World::Current().time();
    clock = Clock::Game;
    // An absolute end, not a countdown: Wait{0.5f} at time 10.0 stores 10.5.
    until = time.time + static_cast<double>(wait.seconds);
    suspendedFrame = time.frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime wait) {
    const Time& time = World::Current().time();
    clock = Clock::Realtime;
    until = time.unscaledTime + static_cast<double>(wait.seconds);
    suspendedFrame = time.frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    clock = Clock::Frame;
    suspendedFrame = World::Current().time().frameCount;
    return {};
}
