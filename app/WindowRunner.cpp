#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/AppLifecycle.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/PlayFrame.h"
#include "content/bot/FarmBot.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "frontend/GameWindow.h"

namespace WindowRunner {
namespace {

constexpr float SCREENSHOT_FRAME = 1.0f / 30.0f;

int Play(GameWindow& window, World& world, const Options& options) {
    PlayFrame frame(window, world, options.bot);
    while (frame()) {
    }
    return HeadlessRunner::OK;
}

int Screenshot(GameWindow& window, World& world, const Options& options, std::ostream& out) {
    FarmBot bot;
    auto frames = std::max(1L, static_cast<long>(std::ceil(options.seconds / SCREENSHOT_FRAME)));
    for (long i = 0; i < frames; ++i) {
        if (options.bot) bot.Act(world);
        window.Frame(SCREENSHOT_FRAME);
        if (i == 0) Log::Info("The first frame is shown");
    }
    if (!window.SavePng(options.screenshot)) return HeadlessRunner::NO_DATA_FOLDER;
    out << "Screenshot: " << options.screenshot.string() << "\n";
    return HeadlessRunner::OK;
}

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    GameSetup::Prepared run = GameSetup::Prepare(options, err);
    if (!run.world) return run.exitCode;
    World& world = *run.world;

    const bool offscreen = !options.screenshot.empty();
    std::string problem;
    std::unique_ptr<GameWindow> window =
        GameWindow::Open(world, {.offscreen = offscreen, .screensAutopilot = options.bot}, problem);
    if (!window) {
        err << "The game's window cannot open: " << problem << ".\n"
            << "Without a display, play headless with `farm --headless` (add --bot for a bot), "
               "or take a picture offscreen with `farm --screenshot FILE`.\n";
        return HeadlessRunner::NO_WINDOW;
    }
    int code = offscreen ? Screenshot(*window, world, options, out) : Play(*window, world, options);
    window.reset();
    AppLifecycle::Shutdown(world);
    if (!AppLifecycle::AllSaved(world, run.dataFolder, err) && code == HeadlessRunner::OK)
        return HeadlessRunner::UNSAVED_CHANGES;
    return code;
}

}  // namespace WindowRunner
