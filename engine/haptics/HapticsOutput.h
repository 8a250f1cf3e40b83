// Where haptic requests go: the phone's vibration motor through the window, or the headless record.
#pragma once

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    // One light tap, asked for at this game time.
    virtual void LightImpact(double gameTime) = 0;
};
