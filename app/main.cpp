// The farm game's command line.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/log/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"The farm game: carry hay, milk crates and packs, sell packs, grow the farm."};
    Options options;
    std::string dataDir;
    app.add_flag("--headless", options.headless, "Run without a window, as fast as possible");
    app.add_option("--seconds", options.seconds,
                   "Headless and screenshots: seconds of game time to play");
    app.add_option("--frame-time", options.frameTime, "Headless: seconds per frame");
    app.add_option("--data-dir", dataDir, "Folder for the saved state, logs and journals");
    app.add_option("--scene", options.scene, "Open this scene of the build list first");
    app.add_flag("--bot", options.bot, "A bot plays (headless or in the window)");
    app.add_option("--screenshot", options.screenshot,
                   "Run the window offscreen and write its frame after --seconds to this PNG");
    app.add_option("--seed", options.seed, "Seed of the run's random source");
    bool verbose = false;
    app.add_flag("--verbose", verbose,
                 "Show info lines on the console too (the log file has them)");
    CLI11_PARSE(app, argc, argv);
    Log::SetConsoleLevel(verbose ? Log::Level::Info : Log::Level::Warning);
    if (!dataDir.empty()) options.dataDir = dataDir;

    if (options.headless) return HeadlessRunner::Run(options, std::cout, std::cerr);
    return WindowRunner::Run(options, std::cout, std::cerr);
}
