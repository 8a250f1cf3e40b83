// A short-lived effect that removes its own object `destroyTime` seconds of game time after it
// was made.
#pragma once

#include "engine/core/Component.h"

class DestroyAfterStart : public Component {
public:
    float destroyTime = 1.0f;

    void Awake() override;
};
