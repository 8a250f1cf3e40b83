// What only the eye sees of the farm, added in one step once the farm is built: the cameras the
// screen shows the tour's views and the player through, the progress row at the top of the
// screen, the land round it, the farm file's props, the hay fields that grow with their
// producers, the player's framing view and the pointer to the next goal. Nothing that plays
// touches or reads any of it, so a run that draws nothing (the headless runner, the simulator's
// installs) builds the farm without it and plays exactly as a window does.
#pragma once

#include "content/FarmLayout.h"
#include "content/farm/BuiltFarm.h"
#include "content/farm/PlayerBuilder.h"
#include "content/scenery/Looks.h"

class World;

namespace FarmLooks {

void Add(World& world, const FarmLayout& layout, const BuiltFarm& farm,
         const PlayerBuilder::BuiltTour& tour);

}  // namespace FarmLooks
