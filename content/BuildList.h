// The scenes of the game in their build order.
#pragma once

#include "content/FarmLayout.h"
#include "content/scenery/Looks.h"

class SceneManager;

namespace BuildList {

inline constexpr int LOADING = 0;
inline constexpr int CHARACTER_CHOICE = 1;
inline constexpr int FARM = 2;

// Fills the build list: index 0 loading, 1 character choice, then the farm, built from the
// shipped farm layout.
void Register(SceneManager& scenes);
// The same with a layout already loaded. A layout that failed to load leaves the character
// choice and the farm showing its error, and nothing of the saved state is touched. A run that
// draws nothing builds its farm `Unseen`.
void Register(SceneManager& scenes, const LoadedFarmLayout& layout, Looks looks = Looks::Drawn);

}  // namespace BuildList
