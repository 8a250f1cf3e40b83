#include "frontend/input/internal/WindowHaptics.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The phone's own motor, where the browser has one to offer (it may refuse before the first
// touch, or have none at all).
EM_JS(int, BrowserVibrate, (int milliseconds), {
    return typeof navigator.vibrate == "function" && navigator.vibrate(milliseconds) ? 1 : 0;
});
#endif

void WindowHaptics::LightImpact(double) {
    ++taps_;
#ifdef __EMSCRIPTEN__
    if (BrowserVibrate(30)) return;
#endif
    // A light impact: a brief, soft buzz of the gamepad's motors.
    if (controller_ && SDL_GameControllerRumble(controller_, 0x3000, 0x5000, 60) == 0) return;
    pulseStart_ = clock_;
}

float WindowHaptics::EdgePulse() const {
    if (pulseStart_ < 0.0) return 0.0f;
    double age = clock_ - pulseStart_;
    if (age < 0.0 || age > PULSE_SECONDS) return 0.0f;
    return static_cast<float>(1.0 - age / PULSE_SECONDS);
}
