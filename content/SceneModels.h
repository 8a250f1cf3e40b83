// The look of the scenes' objects, made of the window's solids: the colours every scene shares,
// the paint of a solid, and the solids and people the scene builders place.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"

class GameObject;
class World;

namespace SceneModels {

// The colours the farm is known by, wherever it shows: its grass, paths, hay and roofs, and the
// clothes of its people.
namespace Palette {
constexpr glm::vec4 GRASS{0.46f, 0.76f, 0.34f, 1.0f};
constexpr glm::vec4 PATH{0.93f, 0.82f, 0.60f, 1.0f};
constexpr glm::vec4 HAY{0.97f, 0.80f, 0.28f, 1.0f};
constexpr glm::vec4 ROOF{0.45f, 0.25f, 0.20f, 1.0f};
constexpr glm::vec4 SKIN{0.96f, 0.78f, 0.62f, 1.0f};
constexpr glm::vec4 DENIM{0.25f, 0.35f, 0.62f, 1.0f};
// One shirt colour per character.
constexpr std::array<glm::vec4, 4> SHIRTS{
    glm::vec4{0.95f, 0.35f, 0.30f, 1.0f}, glm::vec4{0.30f, 0.60f, 0.95f, 1.0f},
    glm::vec4{0.60f, 0.40f, 0.85f, 1.0f}, glm::vec4{0.98f, 0.65f, 0.20f, 1.0f}};
}  // namespace Palette

// A new material of that colour, for one solid's renderer.
std::shared_ptr<Material> Paint(glm::vec4 color);

// An empty object under `parent`, at `localPosition` in its space.
GameObject& Child(World& world, GameObject& parent, const std::string& name,
                  glm::vec3 localPosition = glm::vec3(0.0f));

// A solid centred at `position`, `size` metres along each axis: at the top of the scene, or
// under `parent` in its space.
GameObject& Model(World& world, const std::string& name, Mesh mesh, glm::vec4 color,
                  glm::vec3 position, glm::vec3 size);
GameObject& Model(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                  glm::vec4 color, glm::vec3 localPosition, glm::vec3 size);

// A person in a shirt of `shirt`, with denim trousers: the figure is posed by the window from
// the animator on the same object. At the top of the scene, or under `parent` in its space.
GameObject& Figure(World& world, const std::string& name, glm::vec4 shirt, glm::vec3 position);
GameObject& Figure(World& world, GameObject& parent, const std::string& name, glm::vec4 shirt,
                   glm::vec3 localPosition = glm::vec3(0.0f));

}  // namespace SceneModels
