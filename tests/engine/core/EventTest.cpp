#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/Signal.h"

namespace Sdk {
namespace {

TEST(SignalTest, HandlersRunInSubscriptionOrderAndLeaveSafelyWhileRaised) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Signal<int>::Id selfId = 0;
    selfId = signal.Add([&](int value) {
        calls.push_back("self " + std::to_string(value));
        signal.Remove(selfId);  // leaves while running
    });
    const auto second = signal.Add([&](int value) {
        calls.push_back("second " + std::to_string(value));
        signal.Add([&](int late) { calls.push_back("late " + std::to_string(late)); });
    });

    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1"}))
        << "a handler added while raising waits for the next raise";

    signal.Remove(second);
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    EXPECT_TRUE(signal.HasSubscribers());
}

}  // namespace
}  // namespace Sdk
