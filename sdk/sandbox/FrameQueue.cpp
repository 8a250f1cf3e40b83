/*
 * Holds callbacks in a map sorted by due time, then posting number, and runs the due ones at each
 * frame boundary.
 */
#include "sdk/sandbox/FrameQueue.h"

#include <cassert>
#include <cmath>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"

namespace Sdk {

void FrameQueue::Post(double dueTime, std::function<void()> notification) {
    assert(std::isfinite(dueTime) && "a notification needs a finite due time");
    pending_.emplace(Key{dueTime, nextOrder_++}, std::move(notification));
}

void FrameQueue::DeliverDue(double now) {
    now_ = now;
    // Numbers from here on belong to notifications posted during this delivery, which the loop
    // steps over.
    const std::uint64_t postedBefore = nextOrder_;
    auto next = pending_.begin();
    while (next != pending_.end() && next->first.due <= now) {
        if (next->first.order >= postedBefore) {
            ++next;
            continue;
        }
        const Key key = next->first;
        // Moved out and erased first, so the running callback no longer counts as pending.
        std::function<void()> notification = std::move(next->second);
        pending_.erase(next);
        RunGuarded(notification, [](const char* what) {
            Log::Error("A notification of an outside service failed: {}", what);
        });
        // The notification may have posted more; carry on after the one just run.
        next = pending_.upper_bound(key);
    }
}

}  // namespace Sdk
