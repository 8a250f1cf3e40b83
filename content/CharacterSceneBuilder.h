// The character-choice scene (build index 1): one button per character model.
#pragma once

class World;

namespace CharacterSceneBuilder {

void Build(World& world, int characters);

}  // namespace CharacterSceneBuilder
