// The loading scene (build index 0): the loading bar and the scene choice.
#pragma once

#include <functional>

class World;

namespace LoadingSceneBuilder {

// Hands the scene's start of the game load to what it waits for (the services' start-up).
using LoadWhenReady = std::function<void(std::function<void()> loadGame)>;

// `gameScene` is the farm's build index. Without `waitFor` the game loads at once.
void Build(World& world, int gameScene, const LoadWhenReady& waitFor = nullptr);

}  // namespace LoadingSceneBuilder
