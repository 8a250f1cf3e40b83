// The window's haptic tap: the phone's vibration in a browser that offers it, else a short
// rumble of the gamepad when one that rumbles is connected, else a short glow along the
// screen's edge that the window draws.
#pragma once

#include <SDL.h>

#include "engine/haptics/HapticsOutput.h"

class WindowHaptics final : public HapticsOutput {
public:
    static constexpr double PULSE_SECONDS = 0.18;

    // `controller` may be null or change later (SetController).
    explicit WindowHaptics(const double& clock) : clock_(clock) {}

    void SetController(SDL_GameController* controller) { controller_ = controller; }
    void LightImpact(double gameTime) override;
    // How strong the edge glow is now, 0 to 1.
    float EdgePulse() const;
    int taps() const { return taps_; }

private:
    const double& clock_;  // the window's real-time clock, seconds
    SDL_GameController* controller_ = nullptr;
    double pulseStart_ = -1.0;
    int taps_ = 0;
};
