// The farm game's command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HeadlessRunner.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"The farm game: carry hay, milk crates and packs, sell packs, grow the farm."};
    Options options;
    std::string dataDir;
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    app.add_option("--seconds", options.seconds, "Headless: seconds of game time to play");
    app.add_option("--frame-time", options.frameTime, "Headless: seconds per frame");
    app.add_option("--data-dir", dataDir, "Folder for the saved state, logs and journals");
    std::string assetsDir;
    app.add_option("--assets", assetsDir,
                   "Folder of the assets (else next to the game, or in its install tree)");
    app.add_option("--scene", options.scene, "Open this scene of the build list first");
    app.add_flag("--bot", options.bot, "Headless: a bot plays");
    app.add_option("--seed", options.seed, "Seed of the run's random source");
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Show info lines on the console too (the log file has them)");
    CLI11_PARSE(app, argc, argv);
    Log::SetConsoleLevel(verbose ? Log::Level::Info : Log::Level::Warning);
    if (!dataDir.empty()) options.dataDir = dataDir;
    if (!assetsDir.empty()) options.assetsDir = assetsDir;

    if (!options.headless) {
        std::cerr << "The window is not built yet; run with --headless\n";
        return HeadlessRunner::BAD_OPTIONS;
    }
    return HeadlessRunner::Run(options, std::cout, std::cerr);
}
