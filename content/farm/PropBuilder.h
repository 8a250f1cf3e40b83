// The farm's scenery: the ground with its sandy paths and the walls round it, and the props
// (trees, rocks, the windmill, balloons). Nothing refers to them, so they are built and left.
#pragma once

#include <vector>

#include "content/FarmLayout.h"

class World;

namespace PropBuilder {

// A sandy path on the ground: its centre and its x and z extent.
struct Path {
    glm::vec3 centre;
    glm::vec2 size;
};

// The paths along the lines: before the first line and behind each further one.
std::vector<Path> LinePaths(const FarmLayout& farm);

// The ground, the sandy paths along the lines and the walls round the farm.
void AddGround(World& world, const FarmLayout& farm);

void AddProp(World& world, const FarmLayout::Prop& layout);

}  // namespace PropBuilder
