// The sandbox host of a run: it keeps the pending notifications of the outside services and
// delivers those that are due when the engine (or a test) reaches a frame boundary.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "sdk/sandbox/SandboxHost.h"

namespace Sdk {

class FrameQueue final : public SandboxHost {
public:
    // The time of the latest frame boundary.
    double Now() const override { return now_; }
    void Post(double dueTime, std::function<void()> notification) override;

    // Call at each frame boundary: sets the clock to `now`, then runs every notification due by
    // then, in due-time then posting order. Notifications posted while delivering wait for the
    // next boundary, so a chain of them cannot hold a frame. A notification that fails writes one
    // error line and the rest still run. Allocates nothing when nothing is due.
    void DeliverDue(double now);

    std::size_t pending() const { return pending_.size(); }

private:
    struct Key {
        double due;
        std::uint64_t order;
        auto operator<=>(const Key&) const = default;
    };

    std::map<Key, std::function<void()>> pending_;
    std::uint64_t nextOrder_ = 0;
    double now_ = 0;
};

}  // namespace Sdk
