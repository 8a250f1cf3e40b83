#include "app/HeadlessRunner.h"

#include <ostream>

#include "app/AppLifecycle.h"
#include "content/BuildList.h"
#include "content/bot/FarmBot.h"
#include "content/bot/FarmReport.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/store/SaveStore.h"
#include "services/OutsideServicesSystem.h"

namespace HeadlessRunner {

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    if (std::string problem = options.Check(); !problem.empty()) {
        err << problem << "\n";
        return BAD_OPTIONS;
    }
    if (auto problem = AppLifecycle::ChooseAssets(options.assetsDir)) {
        err << *problem << "\n";
        return NO_ASSETS;
    }
    DataFolder::Location location = DataFolder::Resolve(options.dataDir);
    if (location.folder.empty()) {
        err << location.error << "\n";
        return NO_DATA_FOLDER;
    }
    if (auto problem = DataFolder::Prepare(location.folder)) {
        err << *problem << "\n";
        return NO_DATA_FOLDER;
    }
    Log::OpenFile(location.folder);

    World world(SaveStore::OpenFile(location.folder / "save.db"));
    world.random().seed(options.seed);
    if (auto problem = Orvane::SDK::OutsideServicesSystem::InstallSandboxProfile(
            world, location.folder, options.sandbox)) {
        err << *problem << "\n";
        return BAD_OPTIONS;
    }
    const LoadedFarmLayout layout = FarmLayout::Load(FarmLayout::DefaultFile());
    BuildList::Register(world.scenes(), layout);
    if (!layout.layout) {
        // The error line is out; nothing was played and nothing saved.
        err << "The farm cannot be built; see the error above\n";
        return BROKEN_FARM;
    }
    int first = options.scene.empty() ? 0 : world.scenes().IndexOf(options.scene);
    if (first < 0) {
        err << "There is no scene '" << options.scene << "' in the build list\n";
        return BAD_OPTIONS;
    }
    world.scenes().LoadScene(first);

    const long frames = options.Frames();
    FarmBot bot;
    FarmReport report;
    for (long i = 0; i < frames; ++i) {
        if (options.bot) bot.Act(world);
        world.Step(options.frameTime);
        report.Watch(world);
    }

    AppLifecycle::Shutdown(world);
    if (options.bot) report.Print(world, out);
    out << "Data folder: " << location.folder.string() << "\n";
    if (world.store().SavesFailing()) {
        err << world.store().UnsavedChanges() << " changes could not be saved to "
            << (location.folder / "save.db").string() << " (the log says why)\n";
        return UNSAVED_CHANGES;
    }
    return OK;
}

}  // namespace HeadlessRunner
