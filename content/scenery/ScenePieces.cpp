/*
 * Places and turns single solids through SceneModels::Model, and steps the repeatable number
 * sequence behind Scatter.
 */
#include "content/scenery/ScenePieces.h"

#include <glm/gtc/quaternion.hpp>

#include "content/SceneModels.h"
#include "engine/core/World.h"

namespace ScenePieces {

GameObject& Standing(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                     glm::vec4 color, glm::vec3 ground, glm::vec3 size) {
    return SceneModels::Model(world, parent, name, mesh, color,
                              ground + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size);
}

GameObject& Turned(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                   glm::vec4 color, glm::vec3 at, glm::vec3 size, float degrees, glm::vec3 axis) {
    // The solid turns about its own centre, so `at` stays put and `size` is measured along its
    // axes before the turn.
    GameObject& solid = SceneModels::Model(world, parent, name, mesh, color, at, size);
    solid.transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), axis));
    return solid;
}

float Scatter::Next() {
    // A linear congruential step; the top 24 bits make the number.
    state_ = state_ * 1664525u + 1013904223u;
    // A float holds 24-bit whole numbers exactly, so the largest result is 16777215 / 16777216 and
    // never rounds up to 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

}  // namespace ScenePieces
