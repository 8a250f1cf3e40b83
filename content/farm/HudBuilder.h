// The farm's screen overlay beyond the wallet row: the level and the areas opened of all, under
// the wallet.
#pragma once

#include "content/farm/BuiltFarm.h"
#include "engine/core/World.h"

namespace HudBuilder {

// The progress row over every pay-in area of the built farm.
void AddProgress(World& world, const BuiltFarm& farm);

}  // namespace HudBuilder
