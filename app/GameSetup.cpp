#include "app/GameSetup.h"

#include <ostream>
#include <string>
#include <utility>

#include "app/AppLifecycle.h"
#include "app/HeadlessRunner.h"
#include "content/BuildList.h"
#include "engine/core/RandomSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/SaveStore.h"
#include "services/OutsideServicesSystem.h"

namespace GameSetup {
namespace {

Prepared Stop(int exitCode) {
    Prepared run;
    run.exitCode = exitCode;
    return run;
}

}  // namespace

Prepared Prepare(const Options& options, std::ostream& err, SaveStore::Settings store) {
    if (std::string problem = options.Check(); !problem.empty()) {
        err << problem << "\n";
        return Stop(HeadlessRunner::BAD_OPTIONS);
    }
    if (auto problem = AppLifecycle::ChooseAssets(options.assetsDir)) {
        err << *problem << "\n";
        return Stop(HeadlessRunner::NO_ASSETS);
    }
    DataFolder::Location location = DataFolder::Resolve(options.dataDir);
    if (location.folder.empty()) {
        err << location.error << "\n";
        return Stop(HeadlessRunner::NO_DATA_FOLDER);
    }
    if (auto problem = DataFolder::Prepare(location.folder)) {
        err << *problem << "\n";
        return Stop(HeadlessRunner::NO_DATA_FOLDER);
    }
    Log::OpenFile(location.folder);

    auto world = std::make_unique<World>(
        SaveStore::OpenFile(location.folder / "save.db", std::move(store)).release());
    world->random().seed(options.seed);
    if (auto problem = Orvane::SDK::OutsideServicesSystem::InstallSandboxProfile(
            *world, location.folder, options.sandbox)) {
        err << *problem << "\n";
        return Stop(HeadlessRunner::BAD_OPTIONS);
    }
    const LoadedFarmLayout layout = FarmLayout::Load(FarmLayout::DefaultFile());
    BuildList::Register(world->scenes(), layout);
    if (!layout.layout) {
        // The error line is out; nothing was played and nothing saved.
        err << "The farm cannot be built; see the error above\n";
        return Stop(HeadlessRunner::BROKEN_FARM);
    }
    int first = options.scene.empty() ? 0 : world->scenes().IndexOf(options.scene);
    if (first < 0) {
        err << "There is no scene '" << options.scene << "' in the build list\n";
        return Stop(HeadlessRunner::BAD_OPTIONS);
    }
    world->scenes().LoadScene(first);
    Prepared run;
    run.world = std::move(world);
    run.dataFolder = location.folder;
    return run;
}

}  // namespace GameSetup
