// What guides a new player besides the tour's cameras: the caption under each tour view, and
// the arrow round the farmer that points at the next thing to do once the tour is over.
#pragma once

#include "content/farm/BuiltFarm.h"
#include "engine/core/World.h"

class TutorialCams;

namespace GuideBuilder {

// The tour's captions, one per view of the first line, and the text that shows them.
void AddTourCaptions(World& world, TutorialCams& tour);
// The pointer to the next station or area, on the built farm's player.
void AddNextGoalPointer(World& world, const BuiltFarm& farm);

}  // namespace GuideBuilder
