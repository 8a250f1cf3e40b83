// A sandbox run for tests: a frame queue stepped by hand, a memory journal, a configuration to
// adjust before the services are made, and a log kept off the console.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/log/Log.h"
#include "sdk/journal/Journal.h"
#include "sdk/sandbox/FrameQueue.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxServices.h"

namespace Sdk {

class SandboxFixture : public ::testing::Test {
public:
    // A binary fraction, so frame boundaries fall exactly on the tests' latencies.
    static constexpr double FRAME = 1.0 / 64;

protected:
    SandboxFixture() { Log::SetConsole(false); }

    SandboxServices& sandbox() {
        if (!sandbox_) sandbox_ = std::make_unique<SandboxServices>(config, queue, journal);
        return *sandbox_;
    }

    // Frame boundaries every FRAME seconds from the queue's time up to `time` (which is the last).
    void RunUntil(double time) {
        const double start = queue.Now();
        const auto frames = static_cast<long>(std::floor((time - start) / FRAME + 1e-9));
        for (long i = 1; i <= frames; ++i) queue.DeliverDue(start + static_cast<double>(i) * FRAME);
        queue.DeliverDue(time);
    }

    // Starts the ad mediation and runs until it has started.
    void StartMediation() {
        sandbox().adMediation().Init("app-key", "user-1");
        RunUntil(queue.Now() + config.adMediation.initLatency);
    }

    SandboxConfig config;
    FrameQueue queue;
    Journal journal;

private:
    std::unique_ptr<SandboxServices> sandbox_;
};

}  // namespace Sdk
