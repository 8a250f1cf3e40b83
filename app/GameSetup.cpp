/*
 * Takes a run from its options to a world with its first scene loaded, through steps that can each
 * end it. A step that fails writes its line to `err` and returns a Prepared with an exit code and
 * no world, so a caller tests `world` before using the rest. Options, assets and data folder are
 * checked before the log and the store's file are opened in that folder.
 */
#include "app/GameSetup.h"

#include <ostream>
#include <string>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <future>
#endif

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

// A first start makes the store's file with several waits for the disk: the caller's work goes
// on meanwhile.
std::unique_ptr<SaveStore> OpenStore(const std::filesystem::path& file, SaveStore::Settings store,
                                     const std::function<void()>& meanwhile) {
#ifdef __EMSCRIPTEN__
    // Here the two run in turn on one thread, the caller's work first.
    if (meanwhile) meanwhile();
    return SaveStore::OpenFile(file, std::move(store));
#else
    // The lambda holds references to this function's parameters. They outlive the thread because
    // get() waits for it, and if `meanwhile` throws, the destructor of a future from std::async
    // waits as well.
    std::future<std::unique_ptr<SaveStore> > opening =
        std::async(std::launch::async,
                   [&file, &store] { return SaveStore::OpenFile(file, std::move(store)); });
    if (meanwhile) meanwhile();
    // An exception thrown by OpenFile on the other thread is thrown again here, on the caller's.
    return opening.get();
#endif
}

}  // namespace

Prepared Prepare(const Options& options, std::ostream& err, SaveStore::Settings store,
                 const std::function<void()>& whileStoreOpens) {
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
        OpenStore(location.folder / "save.db", std::move(store), whileStoreOpens).release());
    // Seeded before a scene loads, so that numbers drawn during the loading already follow the
    // run's seed.
    world->random().seed(options.seed);
    if (auto problem = Orvane::SDK::OutsideServicesSystem::InstallSandboxProfile(
            *world, location.folder, options.sandbox)) {
        err << *problem << "\n";
        return Stop(HeadlessRunner::BAD_OPTIONS);
    }
    const LoadedFarmLayout layout = FarmLayout::Load(FarmLayout::DefaultFile());
    // A headless run is the one kind that draws nothing.
    BuildList::Register(world->scenes(), layout, options.headless ? Looks::Unseen : Looks::Drawn);
    if (!layout.layout) {
        // The error line is out; nothing was played and nothing saved.
        err << "The farm cannot be built; see the error above\n";
        return Stop(HeadlessRunner::BROKEN_FARM);
    }
    // No name means index 0, the first scene; a negative index stands for a name that is not in
    // the list.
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
