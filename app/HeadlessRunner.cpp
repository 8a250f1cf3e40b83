#include "app/HeadlessRunner.h"

#include <ostream>

#include "app/AppLifecycle.h"
#include "app/GameSetup.h"
#include "content/bot/FarmBot.h"
#include "content/bot/FarmReport.h"
#include "engine/core/World.h"

namespace HeadlessRunner {

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    GameSetup::Prepared run = GameSetup::Prepare(options, err);
    if (!run.world) return run.exitCode;
    World& world = *run.world;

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
    out << "Data folder: " << run.dataFolder.string() << "\n";
    if (world.store().SavesFailing()) {
        err << world.store().UnsavedChanges() << " changes could not be saved to "
            << (run.dataFolder / "save.db").string() << " (the log says why)\n";
        return UNSAVED_CHANGES;
    }
    return OK;
}

}  // namespace HeadlessRunner
