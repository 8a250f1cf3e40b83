/*
 * Drives a queue of timed callbacks by hand, with no real clock: Post stores a callback under a
 * due time and DeliverDue moves the time forward and runs what has come due. The tests record what
 * ran in a vector or a flag, then check order, re-entrant posting and a callback that throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "sdk/sandbox/FrameQueue.h"

namespace Sdk {
namespace {

TEST(FrameQueueTest, DeliversDueNotificationsInDueTimeThenPostingOrder) {
    FrameQueue queue;
    std::vector<std::string> delivered;
    queue.Post(2.0, [&] { delivered.push_back("b@2"); });
    queue.Post(1.0, [&] { delivered.push_back("a@1"); });
    queue.Post(2.0, [&] { delivered.push_back("c@2"); });
    queue.Post(3.0, [&] { delivered.push_back("d@3"); });
    EXPECT_TRUE(delivered.empty()) << "posting never delivers";

    // The earliest entry is due at 1.0, so 0.99 releases nothing, while 2.0 also releases the
    // entries due exactly then.
    queue.DeliverDue(0.99);
    EXPECT_TRUE(delivered.empty());
    queue.DeliverDue(2.0);
    EXPECT_EQ(delivered, (std::vector<std::string>{"a@1", "b@2", "c@2"}));
    EXPECT_EQ(queue.Now(), 2.0);
    queue.DeliverDue(10.0);
    EXPECT_EQ(delivered.back(), "d@3");
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(FrameQueueTest, NotificationsPostedWhileDeliveringWaitForTheNextBoundary) {
    FrameQueue queue;
    std::vector<std::string> delivered;
    queue.Post(1.0, [&] {
        delivered.push_back("first");
        // Due at once and before the next one, yet it must wait for the next frame.
        queue.Post(0.5, [&] { delivered.push_back("posted inside"); });
    });
    queue.Post(1.5, [&] { delivered.push_back("second"); });

    queue.DeliverDue(2.0);
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "second"}));
    // Its due time of 0.5 had already passed, so the next delivery runs it however small the step.
    queue.DeliverDue(2.05);
    EXPECT_EQ(delivered.back(), "posted inside");
}

TEST(FrameQueueTest, AFailingNotificationIsLoggedAndTheOthersStillRun) {
    Log::SetConsole(false);
    Log::Capture capture;
    FrameQueue queue;
    bool laterRan = false;
    // Posted first at the same due time, so it throws before the second callback gets its turn.
    queue.Post(1.0, [] { throw std::runtime_error("handler broke"); });
    queue.Post(1.0, [&] { laterRan = true; });

    queue.DeliverDue(1.0);
    EXPECT_TRUE(laterRan);
    ASSERT_EQ(capture.Matching("handler broke").size(), 1u);
    EXPECT_EQ(capture.Matching("handler broke")[0].level, Log::Level::Error);
}

}  // namespace
}  // namespace Sdk
