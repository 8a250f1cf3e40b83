// The haptics of a run without a device: it records the game time of the latest light taps
// asked for, a bounded number, so that a run of many hours (the simulator, the soak) does not
// grow.
#pragma once

#include <cstddef>
#include <deque>

#include "engine/haptics/HapticsOutput.h"

class HeadlessHaptics : public HapticsOutput {
public:
    static constexpr std::size_t MEMORY_REQUESTS = 1000;

    void LightImpact(double gameTime) override {
        requests_.push_back(gameTime);
        if (requests_.size() > MEMORY_REQUESTS) requests_.pop_front();
    }
    const std::deque<double>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::deque<double> requests_;  // oldest first
};
