// Frame and physics-step time of one world, in seconds.
#pragma once

struct Time {
    float deltaTime = 0.0f;  // scaled; inside a physics step, the step's length
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;                // 0 stops game time (a social overlay hides the game)
    float maximumDeltaTime = 1.0f / 3.0f;  // a long frame counts as at most this much game time
    double time = 0.0;                     // game time since the world started
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    long frameCount = 0;
};
