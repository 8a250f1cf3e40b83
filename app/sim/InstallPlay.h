// Plays one install of the simulation from a fresh data folder: its sessions one after
// another, each a new world on the same saved state (start, play, app pause, end), with the
// bot of the install's temper at the pointer. Every game minute it notes what the game
// counts; at the end it writes "result.json" in the install's folder.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "app/sim/SimOptions.h"

namespace InstallPlay {

// Called after every game minute with the game seconds played so far.
using Progress = std::function<void(double gameSeconds)>;

// Plays install `index` and returns its result (also written to its folder). Throws when the
// farm file or the data folder is unusable.
nlohmann::ordered_json Play(const SimOptions& options, int index, const Progress& progress);

}  // namespace InstallPlay
