// The farm's screen overlay beyond the wallet row: the level and the areas opened of all, under
// the wallet, and the first-run tour's captions.
#pragma once

#include "engine/core/World.h"
#include "game/flow/LevelManager.h"
#include "game/guidance/TutorialCams.h"

namespace FarmHud {

// The progress row; call once every pay-in area of the farm is built.
void AddProgress(World& world, Ref<LevelManager> levels);

// The tour's captions, one per view of the first line, and the text that shows them.
void AddTourCaptions(World& world, TutorialCams& tour);

}  // namespace FarmHud
