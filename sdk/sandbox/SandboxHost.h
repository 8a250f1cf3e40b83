// Where the sandbox services live: the clock they read and the place they leave their
// notifications, which the engine delivers on its thread at a frame boundary once they are due.
#pragma once

#include <functional>

namespace Sdk {

class SandboxHost {
public:
    virtual ~SandboxHost() = default;
    // Seconds since the start of the run, for due times and journal time stamps. The outside
    // services live in unscaled time: an ad keeps playing while the game's time scale is 0.
    virtual double Now() const = 0;
    // Delivered on the engine thread at the first frame boundary at or after `dueTime`; never
    // from inside this call.
    virtual void Post(double dueTime, std::function<void()> notification) = 0;
};

}  // namespace Sdk
