// What a scene shows in place of the farm when the farm's data file is broken: the message on
// screen and nothing else, so that no saved progress is read or written by a half-built farm.
#pragma once

#include <string>

class World;

namespace BrokenFarmBuilder {

void Build(World& world, const std::string& error);

}  // namespace BrokenFarmBuilder
