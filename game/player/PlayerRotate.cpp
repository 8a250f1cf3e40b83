#include "game/player/PlayerRotate.h"

#include <glm/gtc/quaternion.hpp>

void PlayerRotate::CalculateRotation() {
    const Joystick* stick = joystick.get();
    if (!stick) return;
    glm::vec3 direction(stick->Horizontal(), 0.0f, stick->Vertical());
    if (glm::dot(direction, direction) < 1e-10f) return;
    // Held the same way, the farmer already faces where the stick points.
    Transform& at = transform();
    if (direction == lastDirection_ && at.localRotation() == lastFacing_) return;
    // Forward is +z, so the left-handed look rotation points it along the direction.
    at.SetLocalRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f)));
    lastDirection_ = direction;
    lastFacing_ = at.localRotation();
}

void PlayerRotate::Start() {
    if (isEnable) CalculateRotation();
}

void PlayerRotate::Update() {
    if (isEnable) CalculateRotation();
}
