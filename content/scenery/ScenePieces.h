// Small helpers the scenery builders share: a solid standing on the ground, a solid turned about
// an axis, and a scatter of places that is the same on every run (the world's random source is
// the game's, so scenery never draws from it).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/MeshRenderer.h"

class GameObject;
class World;

namespace ScenePieces {

// A solid whose base stands at `ground` in `parent`'s space.
GameObject& Standing(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                     glm::vec4 color, glm::vec3 ground, glm::vec3 size);
// A solid centred at `at`, turned `degrees` about `axis`.
GameObject& Turned(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                   glm::vec4 color, glm::vec3 at, glm::vec3 size, float degrees, glm::vec3 axis);

// Numbers from 0 to 1 in a fixed order from a seed.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float Next();
    // A number from `low` to `high`.
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state_;
};

}  // namespace ScenePieces
