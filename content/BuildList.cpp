#include "content/BuildList.h"

#include "engine/core/World.h"

namespace BuildList {

void Register(SceneManager& scenes) {
    // The game's scenes take this place as they are built; until then one empty field.
    scenes.AddScene("Loading", [](World& world) { world.CreateObject("Field"); });
}

}  // namespace BuildList
