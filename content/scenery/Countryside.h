// The land round the farm, so that the world never ends inside the view: meadows to the
// horizon, a fence along the farm's edge, crop fields, woods, hills, the road the truck takes
// east, and the farm's small life (flowers, bushes, butterflies and birds). None of it blocks
// or takes part in play.
#pragma once

#include "content/FarmLayout.h"

class World;

namespace Countryside {

void Add(World& world, const FarmLayout& farm);

}  // namespace Countryside
