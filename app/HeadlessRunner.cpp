/*
 * Plays a fixed number of frames without a window and turns the outcome into an exit code. In each
 * frame the bot, when asked for, acts before the world steps, and the report then watches the
 * result.
 */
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
    const auto frameTime = static_cast<float>(options.FrameTime());
    FarmBot bot;
    FarmReport report;
    for (long i = 0; i < frames; ++i) {
        if (options.bot) bot.Act(world);
        world.Step(frameTime);
        report.Watch(world);
    }

    AppLifecycle::Shutdown(world);
    if (options.bot) report.Print(world, out);
    out << "Data folder: " << run.dataFolder.string() << "\n";
    // Asked after Shutdown has made the last writes; a failed save changes the exit code but not
    // what was printed.
    return AppLifecycle::AllSaved(world, run.dataFolder, err) ? OK : UNSAVED_CHANGES;
}

}  // namespace HeadlessRunner
