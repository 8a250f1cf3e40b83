// The farm's screen overlay beyond the wallet row: the level and the areas opened of all, under
// the wallet.
#pragma once

#include "engine/core/World.h"
#include "game/flow/LevelManager.h"

namespace FarmHud {

// The progress row; call once every pay-in area of the farm is built.
void AddProgress(World& world, Ref<LevelManager> levels);

}  // namespace FarmHud
