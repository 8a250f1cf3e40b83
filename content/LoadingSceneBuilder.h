// The loading scene (build index 0): the loading bar and the scene choice.
#pragma once

class World;

namespace LoadingSceneBuilder {

// `gameScene` is the farm's build index.
void Build(World& world, int gameScene);

}  // namespace LoadingSceneBuilder
