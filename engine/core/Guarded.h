// The one guard around code the engine calls but cannot vouch for (a component's callback, a
// listener, a routine's step, a tween's completion, an outside service's step): a failure is
// handed to the caller's report, which writes it as one log line, and play goes on.
#pragma once

#include <exception>
#include <utility>

// Runs `call`. If it throws, hands the failure's message ("unknown failure" for a throw of
// something that is not an exception) to `report` and returns false.
template <typename Call, typename Report>
bool RunGuarded(Call&& call, Report&& report) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& failure) {
        report(failure.what());
    } catch (...) {
        report("unknown failure");
    }
    return false;
}
