// The look of the farm: its own colours besides those every scene shares, and the solids that
// its builders place again and again (machines, trays, pads, signs, products, confetti).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "content/SceneModels.h"
#include "content/scenery/Looks.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

class Text;

namespace FarmModels {

// The farm's colours: bright and friendly, each kind of thing told apart at a glance. Besides
// the ones every scene shares, these are its own.
namespace Palette {
using namespace SceneModels::Palette;
constexpr glm::vec4 CRATE{0.22f, 0.50f, 0.92f, 1.0f};
constexpr glm::vec4 PACK{0.95f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 MONEY{0.30f, 0.82f, 0.38f, 1.0f};
constexpr glm::vec4 WOOD{0.62f, 0.42f, 0.26f, 1.0f};
constexpr glm::vec4 BARN{0.82f, 0.26f, 0.22f, 1.0f};
constexpr glm::vec4 METAL{0.72f, 0.76f, 0.80f, 1.0f};
constexpr glm::vec4 DARK{0.20f, 0.22f, 0.26f, 1.0f};
constexpr glm::vec4 PAD{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 PAD_EDGE{0.98f, 0.62f, 0.15f, 1.0f};
constexpr glm::vec4 LEAVES{0.20f, 0.58f, 0.25f, 1.0f};
constexpr glm::vec4 ROCK{0.60f, 0.60f, 0.62f, 1.0f};
constexpr glm::vec4 BADGE{1.0f, 0.84f, 0.10f, 1.0f};
constexpr glm::vec4 PANEL{1.0f, 0.98f, 0.92f, 1.0f};
constexpr glm::vec4 GREEN_BUTTON{0.30f, 0.75f, 0.30f, 1.0f};
constexpr glm::vec4 GREY_BUTTON{0.62f, 0.62f, 0.64f, 1.0f};
constexpr glm::vec4 INK{0.18f, 0.16f, 0.14f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
// Each worker wears the same shirt, unlike any character's.
constexpr glm::vec4 WORKER_SHIRT{1.0f, 0.78f, 0.15f, 1.0f};
// The hay farmer's shirt, unlike any character's too.
constexpr glm::vec4 FARMER_SHIRT{0.20f, 0.58f, 0.60f, 1.0f};
}  // namespace Palette

// A solid standing on the ground under `parent` (its base at the parent's height).
GameObject& Standing(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                     glm::vec4 color, glm::vec3 groundPosition, glm::vec3 size);

// A sign in the world, `height` tall, under `parent`.
Text& WorldText(World& world, GameObject& parent, const std::string& name, glm::vec3 local,
                std::string text, float height, glm::vec4 color = Palette::WHITE);

// A barn behind a station's grid, with a pitched roof, a door and a coloured sign of its product.
GameObject& Machine(World& world, GameObject& parent, glm::vec3 where, glm::vec4 wall,
                    glm::vec4 mark);

// A low wooden tray under a station's stored items.
void Tray(World& world, GameObject& parent, glm::vec2 size);

// The pad the player pays on, with its price sign: a flat marker with an orange edge.
GameObject& Pad(World& world, GameObject& area, glm::vec2 size);

// A product object: a root that stations and carriers move, with its model sized beneath it,
// so that scaling the root (a pack on the truck) keeps the model's proportions. On a farm that
// is not drawn the root goes alone.
Prefab ProductPrefab(std::string name, glm::vec3 size, glm::vec4 color, glm::vec4 band,
                     Looks looks);

// A burst of confetti that flies out and removes itself.
Prefab ConfettiPrefab();

}  // namespace FarmModels
