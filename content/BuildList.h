// The scenes of the game in their build order.
#pragma once

class SceneManager;

namespace BuildList {

// Fills the build list: index 0 loading, 1 character choice, then the farm.
void Register(SceneManager& scenes);

}  // namespace BuildList
