#include "game/guidance/GuideArrow.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"

void GuideArrow::Update() {
    if (_index < 0 || _index >= static_cast<int>(followObjects.size())) return;
    GameObject* target = followObjects[static_cast<std::size_t>(_index)].get();
    if (!target) return;
    glm::vec3 direction = target->transform().position() - transform().position();
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight above or below (or on) its target the arrow has no turn that keeps the world's
    // up as its up; it keeps the one it has.
    if (glm::length(glm::cross(up, direction)) < 1e-6f) return;
    // Forward is +z, so the left-handed look rotation points it along the direction.
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}
