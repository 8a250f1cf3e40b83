// The world's haptic feedback: the light-impact tap that rides on the game's sounds. Headless
// by default (a record of the requests); the window puts the device in place. Runs nothing per
// frame: it stands among the world's systems so that the game finds it.
#pragma once

#include <memory>

#include "engine/core/FrameSystem.h"
#include "engine/haptics/HapticsOutput.h"
#include "engine/haptics/HeadlessHaptics.h"

class Haptics : public FrameSystem {
public:
    // The world's haptics; added on first use with the headless output.
    static Haptics& Of(World& world);
    explicit Haptics(World& world);

    // One light tap now.
    void LightImpact();

    void SetOutput(std::unique_ptr<HapticsOutput> output);
    // The headless record, or null once another output took its place.
    HeadlessHaptics* headless();

    void Run(World&) override {}

private:
    World& world_;
    std::unique_ptr<HapticsOutput> output_;
};
