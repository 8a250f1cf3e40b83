/*
 * Works out a camera's place and turn afresh on each call from its targets, falling back on its
 * own transform when a target is absent.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/World.h"

glm::vec3 VirtualCamera::ViewPosition() const {
    if (GameObject* target = follow.get()) return target->transform().position() + followOffset;
    return transform().position();
}

glm::quat VirtualCamera::ViewRotation() const {
    GameObject* target = lookAt.get();
    if (!target) return transform().rotation();
    glm::vec3 direction = target->transform().position() - ViewPosition();
    float length = glm::length(direction);
    // With the target at the camera's own place there is no direction, and dividing by the length
    // would give no valid rotation.
    if (length < 1e-6f) return transform().rotation();
    direction /= length;
    // Looking straight up or down, the world's up cannot be the camera's; take its forward.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::quatLookAtLH(direction, up);
}

void VirtualCamera::OnEnable() { CameraBrain::Of(world()).WentLive(*this); }
