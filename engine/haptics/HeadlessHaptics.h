// The haptics of a run without a device: it records the game time of every light tap asked for.
#pragma once

#include <vector>

#include "engine/haptics/HapticsOutput.h"

class HeadlessHaptics : public HapticsOutput {
public:
    void LightImpact(double gameTime) override { requests_.push_back(gameTime); }
    const std::vector<double>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<double> requests_;
};
