// The farmer's facing: turns at once to look the way the joystick points, and keeps the last
// facing while the joystick is released.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Joystick.h"

class PlayerRotate : public Component {
public:
    Ref<Joystick> joystick;
    bool isEnable = true;  // turning is allowed

    void CalculateRotation();

    void Start() override;
    void Update() override;

private:
    glm::vec3 lastDirection_{0.0f};                 // the stick's way when the facing was last set
    glm::quat lastFacing_{0.0f, 0.0f, 0.0f, 0.0f};  // and the facing it gave
};
