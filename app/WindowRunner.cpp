#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "app/AppLifecycle.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/PlayFrame.h"
#include "content/bot/FarmBot.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "frontend/GameWindow.h"
#include "services/OutsideServicesSystem.h"

namespace WindowRunner {
namespace {

// A screenshot's frames are played without drawing but for this last stretch of game time,
// in which the view settles on the place it follows as it does in the window.
constexpr double DRAWN_SECONDS = 1.0;

int Play(GameWindow& window, World& world, const Options& options) {
    PlayFrame frame(window, world, options.bot);
    while (frame()) {
    }
    return HeadlessRunner::OK;
}

int Screenshot(GameWindow& window, World& world, const Options& options, std::ostream& out,
               std::ostream& err) {
    FarmBot bot;
    const long frames = std::max(1L, options.Frames());
    const auto frameTime = static_cast<float>(options.FrameTime());
    const long drawnFrom =
        std::max(0L, frames - static_cast<long>(std::ceil(DRAWN_SECONDS / frameTime)));
    // The drawn frames after the first (which also readies the shaders) are timed: the
    // window's own frame time, which the log states.
    using Clock = std::chrono::steady_clock;
    Clock::time_point firstShown;
    long timedFrames = 0;
    for (long i = 0; i < frames; ++i) {
        if (options.bot) bot.Act(world);
        // A quit request (SIGTERM, SIGINT) ends the run as it ends a windowed one; the picture
        // is still taken, of the frame played last.
        if (!window.Frame(frameTime, i >= drawnFrom)) break;
        if (i == drawnFrom) {
            Log::Info("The first frame is shown");
            firstShown = Clock::now();
        } else if (i > drawnFrom) {
            ++timedFrames;
        }
    }
    if (timedFrames > 0) {
        const std::chrono::duration<double, std::milli> drawing = Clock::now() - firstShown;
        Log::Info("Frame time: {:.2f} ms over the last {} drawn frames",
                  drawing.count() / static_cast<double>(timedFrames), timedFrames);
    }
    if (!window.SavePng(options.screenshot)) {
        err << "The screenshot cannot be written to " << options.screenshot.string()
            << " (the log says why)\n";
        return HeadlessRunner::SCREENSHOT_UNWRITTEN;
    }
    out << "Screenshot: " << options.screenshot.string() << "\n";
    return HeadlessRunner::OK;
}

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    const bool offscreen = !options.screenshot.empty();
    std::string problem;
    std::unique_ptr<GameWindow> window;
    // The window and its GL context open while the saved state is read.
    GameSetup::Prepared run = GameSetup::Prepare(options, err, {}, [&] {
        window = GameWindow::Open({.size = {options.width, options.height},
                                   .offscreen = offscreen,
                                   .screensAutopilot = options.bot},
                                  problem);
    });
    if (!run.world) return run.exitCode;
    World& world = *run.world;
    if (!window) {
        err << "The game's window cannot open: " << problem << ".\n"
            << "Without a display, play headless with `farm --headless` (add --bot for a bot), "
               "or take a picture offscreen with `farm --screenshot FILE`.\n";
        return HeadlessRunner::NO_WINDOW;
    }
    window->Show(world, Orvane::SDK::OutsideServicesSystem::Of(world).sandbox().services());
    int code =
        offscreen ? Screenshot(*window, world, options, out, err) : Play(*window, world, options);
    window.reset();
    AppLifecycle::Shutdown(world);
    if (!AppLifecycle::AllSaved(world, run.dataFolder, err) && code == HeadlessRunner::OK)
        return HeadlessRunner::UNSAVED_CHANGES;
    return code;
}

}  // namespace WindowRunner
