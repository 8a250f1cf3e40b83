// The game in a phone's browser. The page passes what its address asks (?sandbox=NAME,
// ?scene=NAME, ?bot, ?verbose) as arguments, and has put the data folder, kept in the
// browser's storage, at /data before this starts. The browser then calls one frame per
// animation frame. Each commit of the saved state counts as durable only once the page has
// copied the data folder to the browser's storage. When the page hides, every component
// hears the application pause and the store commits what it holds; when it shows again, play
// resumes.
#include <emscripten.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "app/PlayFrame.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "frontend/GameWindow.h"
#include "services/OutsideServicesSystem.h"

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
};
WebGame* game = nullptr;  // the page's whole life

// The store's commits that wait for the browser's storage: those the copy now running holds,
// and those made since it started, which wait for the next copy.
struct StorageCopies {
    using Done = std::function<void(bool ok)>;
    std::vector<Done> copying;
    std::vector<Done> waiting;
    bool running = false;
};
StorageCopies copies;

void StartCopy() {
    copies.copying = std::move(copies.waiting);
    copies.waiting.clear();
    copies.running = true;
    PageSaveToStorage();
}

// The store's hook after each commit.
void AfterCommit(StorageCopies::Done done) {
    copies.waiting.push_back(std::move(done));
    if (!copies.running) StartCopy();
}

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
        return;
    }
    if (!game->firstFrameShown) PageFirstFrame();
    game->firstFrameShown = true;
}

}  // namespace

// The page hid (another tab, the phone's home screen, the tab closing) or showed again.
extern "C" EMSCRIPTEN_KEEPALIVE void farm_page_hidden(int hidden) {
    if (!game) return;
    game->window->SetPaused(hidden != 0);  // the pause commits what the store holds
}

// The browser's storage took the data folder's copy, or refused it (its quota is full): the
// commits it held are durable, or the store keeps their changes for its next try and shows
// that saves are failing. After a copy that was taken, the writes made while it ran are
// committed at once rather than after their wait, so that the next copy, which starts now,
// holds them: a write made while a copy runs is in the browser's storage when the next ends.
extern "C" EMSCRIPTEN_KEEPALIVE void farm_storage_saved(int saved) {
    if (!copies.running) return;
    copies.running = false;
    std::vector<StorageCopies::Done> settled = std::move(copies.copying);
    copies.copying.clear();
    for (StorageCopies::Done& done : settled) done(saved != 0);
    if (saved != 0 && game) game->run.world->store().WaitDurable();
    if (!copies.running && !copies.waiting.empty()) StartCopy();
}

// The page's timer, which goes on while no frame is drawn (a hidden page): the store commits
// what has waited long enough, and retries a failing copy.
extern "C" EMSCRIPTEN_KEEPALIVE void farm_store_tick() {
    if (game) game->run.world->store().Tick();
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
    SaveStore::Settings store;
    store.afterCommit = AfterCommit;
    started->run = GameSetup::Prepare(options, std::cerr, std::move(store));
    if (!started->run.world) {
        PageCannotStart("The game cannot start; the console says why");
        return started->run.exitCode;
    }
    World& world = *started->run.world;
    started->window =
        GameWindow::Open(world, Orvane::SDK::OutsideServicesSystem::Of(world).sandbox().services(),
                         {.screensAutopilot = options.bot}, problem);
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
