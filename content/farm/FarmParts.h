// The pieces every part of the farm is built with: trigger and blocking boxes, UI elements, and
// the objects and templates that all stations, areas and expansions share.
#pragma once

#include <glm/glm.hpp>

#include "content/FarmLayout.h"
#include "content/scenery/Looks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

class BoxCollider;
class LevelManager;
class SoundControl;

namespace FarmParts {

// The templates that stations and pay-in areas copy.
struct Templates {
    Prefab hayBale, milkCrate, milkPack, money, confetti;
};

// What every station, area and expansion is wired to.
struct Shared {
    Ref<SoundControl> sound;
    Ref<LevelManager> levels;
    Templates templates;
    Looks looks = Looks::Drawn;
};

// The sound player, the level manager and the product templates, in that order. When the farm
// is drawn the products have their models and the confetti its pieces; unseen, there is no
// confetti.
Shared AddShared(World& world, const FarmLayout::Products& products, Looks looks);

// A trigger box on the ground of `object`, `size` across and 2 high. Static, as every zone
// and blocker of the farm is: only the figures that walk pair with it.
BoxCollider& AddTrigger(GameObject& object, glm::vec2 size);

// A solid box the farmer cannot walk through; static.
BoxCollider& AddBlocker(GameObject& object, glm::vec2 size, glm::vec3 center = glm::vec3(0.0f));

// A UI element of type T on `object`, at a place and size on the reference screen.
template <typename T>
T& UiElementOn(GameObject& object, glm::vec2 position, glm::vec2 size) {
    T& element = object.AddComponent<T>();
    element.position = position;
    element.size = size;
    return element;
}

}  // namespace FarmParts
