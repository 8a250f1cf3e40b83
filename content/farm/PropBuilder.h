// The farm's scenery: the ground with its sandy paths and the walls round it, and the props
// (trees, rocks, the windmill, balloons). Nothing refers to them, so they are built and left.
#pragma once

#include "content/FarmLayout.h"

class World;

namespace PropBuilder {

// The ground, the sandy paths along the lines and the walls round the farm.
void AddGround(World& world, const FarmLayout& farm);

void AddProp(World& world, const FarmLayout::Prop& layout);

}  // namespace PropBuilder
