/*
 * Changes an event's listener list from inside its own listeners and checks who is called in that
 * raise and in the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(EventTest, ListenersRunInTheOrderAddedAndLeaveSafelyWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference, since the id is known only after AddListener has returned.
    ListenerId selfId = 0;
    selfId = event.AddListener([&](int value) {
        calls.push_back("self " + std::to_string(value));
        event.RemoveListener(selfId);  // leaves while running
    });
    const auto second = event.AddListener([&](int value) {
        calls.push_back("second " + std::to_string(value));
        event.AddListener([&](int late) { calls.push_back("late " + std::to_string(late)); });
    });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "second 1"}))
        << "a listener added while raising waits for the next raise";

    event.RemoveListener(second);
    calls.clear();
    event.Invoke(2);
    // The first listener removed itself and the second is removed above, which leaves the one
    // added during the first raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"late 2"}));
    EXPECT_TRUE(event.HasListeners());
}

}  // namespace
