// What every run of the game prepares before its first frame, with or without a window: the
// data folder and log, the world on its saved state, the sandbox's outside services, the
// build list and the first scene.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/Options.h"
#include "engine/store/SaveStore.h"

class World;

namespace GameSetup {

struct Prepared {
    std::unique_ptr<World> world;  // null when the run cannot start
    std::filesystem::path dataFolder;
    int exitCode = 0;  // why it cannot start
};

// Errors go to `err` as one line each. `store` is how the saved state reaches its file (the
// browser's page makes a commit durable only once its storage holds a copy). `whileStoreOpens`
// runs on this thread while the saved state is read on another (where threads may run), once
// the options, the assets and the data folder are found good.
Prepared Prepare(const Options& options, std::ostream& err, SaveStore::Settings store = {},
                 const std::function<void()>& whileStoreOpens = {});

}  // namespace GameSetup
