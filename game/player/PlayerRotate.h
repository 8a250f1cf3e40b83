// The farmer's facing: turns at once to look the way the joystick points, and keeps the last
// facing while the joystick is released.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Joystick.h"

class PlayerRotate : public Component {
public:
    Ref<Joystick> joystick;
    bool isEnable = true;  // turning is allowed

    void CalculateRotation();

    void Start() override;
    void Update() override;
};
