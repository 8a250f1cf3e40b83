#include "app/GameSetup.h"

#include <ostream>

#include "app/HeadlessRunner.h"
#include "content/BuildList.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/SaveStore.h"
#include "services/OutsideServicesSystem.h"

namespace GameSetup {

Prepared Prepare(const Options& options, std::ostream& err) {
    Prepared run;
    if (std::string problem = options.Check(); !problem.empty()) {
        err << problem << "\n";
        run.exitCode = HeadlessRunner::BAD_OPTIONS;
        return run;
    }
    DataFolder::Location location = DataFolder::Resolve(options.dataDir);
    if (location.folder.empty()) {
        err << location.error << "\n";
        run.exitCode = HeadlessRunner::NO_DATA_FOLDER;
        return run;
    }
    if (auto problem = DataFolder::Prepare(location.folder)) {
        err << *problem << "\n";
        run.exitCode = HeadlessRunner::NO_DATA_FOLDER;
        return run;
    }
    Log::OpenFile(location.folder);

    auto world = std::make_unique<World>(SaveStore::OpenFile(location.folder / "save.db"));
    world->random().seed(options.seed);
    Orvane::SDK::OutsideServicesSystem::InstallShippedSandbox(*world, location.folder);
    BuildList::Register(world->scenes());
    int first = options.scene.empty() ? 0 : world->scenes().IndexOf(options.scene);
    if (first < 0) {
        err << "There is no scene '" << options.scene << "' in the build list\n";
        run.exitCode = HeadlessRunner::BAD_OPTIONS;
        return run;
    }
    world->scenes().LoadScene(first);
    run.world = std::move(world);
    run.dataFolder = location.folder;
    return run;
}

}  // namespace GameSetup
