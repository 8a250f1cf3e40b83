// The haptics of a run without a device: it records the game time of the light taps asked for.
// It keeps the latest ones only (at least the last `KEPT`), so that a long run does not grow
// the record without end.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/haptics/HapticsOutput.h"

class HeadlessHaptics : public HapticsOutput {
public:
    static constexpr std::size_t KEPT = 1000;

    void LightImpact(double gameTime) override {
        // Dropping the older half at once keeps each tap a step, however long the run.
        if (requests_.size() == 2 * KEPT)
            requests_.erase(requests_.begin(), requests_.begin() + KEPT);
        requests_.push_back(gameTime);
    }
    // Oldest first: the latest taps, at least `KEPT` of them and at most twice as many.
    const std::vector<double>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<double> requests_;
};
