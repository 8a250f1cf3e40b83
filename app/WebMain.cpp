// The game in a phone's browser. The page passes what its address asks (?sandbox=NAME,
// ?scene=NAME, ?bot, ?verbose) as arguments, and has put the data folder, kept in the
// browser's storage, at /data before this starts. The browser then calls one frame per
// animation frame. When the page hides, every component hears the application pause, the
// store makes its writes durable and the page copies the data folder to the browser's
// storage; when it shows again, play resumes.
#include <emscripten.h>

#include <cctype>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "app/PlayFrame.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "frontend/GameWindow.h"

namespace {

// The page's own functions (web/page.js).
EM_JS(void, PageSaveToStorage, (), { Module.farmPage.saveToStorage(); });
EM_JS(void, PageFirstFrame, (), { Module.farmPage.firstFrame(); });
EM_JS(void, PageCannotStart, (const char* reason),
      { Module.farmPage.cannotStart(UTF8ToString(reason)); });

struct WebGame {
    GameSetup::Prepared run;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<PlayFrame> frame;
    bool firstFrameShown = false;
    std::uint64_t commitsCopied = 0;
};
WebGame* game = nullptr;  // the page's whole life

// A profile of the shipped sandbox by its name only: the address cannot name a file.
bool IsProfileName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

bool ReadArguments(int argc, char** argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const bool valued = name == "--sandbox" || name == "--scene";
        if (valued && i + 1 >= argc) {
            problem = std::string(name) + " needs a value";
            return false;
        }
        if (name == "--sandbox") {
            options.sandbox = argv[++i];
            if (!IsProfileName(options.sandbox)) {
                problem = "There is no sandbox profile '" + options.sandbox + "'";
                return false;
            }
        } else if (name == "--scene") {
            options.scene = argv[++i];
        } else if (name == "--bot") {
            options.bot = true;
        } else if (name == "--verbose") {
            Log::SetConsoleLevel(Log::Level::Info);
        }
    }
    return true;
}

void Frame() {
    if (!(*game->frame)()) {
        // The page is going away: the orderly end of a run, then the last copy to storage.
        emscripten_cancel_main_loop();
        game->window->SetPaused(true);
        PageSaveToStorage();
        return;
    }
    if (!game->firstFrameShown) PageFirstFrame();
    game->firstFrameShown = true;
    // After each commit of the store the page copies the data folder to the browser's
    // storage; a commit counts as durable once that copy is done.
    const std::uint64_t commits = game->run.world->store().CommitsTried();
    if (commits != game->commitsCopied) PageSaveToStorage();
    game->commitsCopied = commits;
}

}  // namespace

// The page hid (another tab, the phone's home screen, the tab closing) or showed again.
extern "C" EMSCRIPTEN_KEEPALIVE void farm_page_hidden(int hidden) {
    if (!game) return;
    game->window->SetPaused(hidden != 0);  // a pause returns once the store has all on disk
    if (hidden) PageSaveToStorage();
}

// The browser's storage took the data folder's last copy, or refused it (its quota is full).
extern "C" EMSCRIPTEN_KEEPALIVE void farm_storage_saved(int saved) {
    if (game) game->window->SetStorageFailing(saved == 0);
}

namespace {

int Start(int argc, char** argv) {
    Log::SetConsoleLevel(Log::Level::Warning);
    Options options;
    options.dataDir = "/data";
    options.assetsDir = "/assets";
    std::string problem;
    if (!ReadArguments(argc, argv, options, problem)) {
        PageCannotStart(problem.c_str());
        return 1;
    }
    auto started = std::make_unique<WebGame>();
    started->run = GameSetup::Prepare(options, std::cerr);
    if (!started->run.world) {
        PageCannotStart("The game cannot start; the console says why");
        return started->run.exitCode;
    }
    World& world = *started->run.world;
    started->window = GameWindow::Open(world, {.screensAutopilot = options.bot}, problem);
    if (!started->window) {
        PageCannotStart(("This browser cannot show the game: " + problem).c_str());
        return 1;
    }
    started->frame = std::make_unique<PlayFrame>(*started->window, world, options.bot);
    game = started.release();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Start(argc, argv);
    } catch (const std::exception& error) {
        PageCannotStart((std::string("The game stopped: ") + error.what()).c_str());
    }
    return 1;
}
