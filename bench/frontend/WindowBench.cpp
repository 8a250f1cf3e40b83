// The window's figures, offscreen on this machine's renderer (Mesa's llvmpipe without a GPU):
// - process start to the first presented frame (goal: at most 150 ms), the game's own
//   executable started from nothing on a fresh data folder;
// - the farm's draw time per frame at 540 x 960 after a bot played it full (goal: at most
//   8 ms), with the number of draw calls and model instances;
// - the peak resident memory of the process with the window open (goal: at most 80 MB).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "content/BuildList.h"
#include "content/bot/FarmBot.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "frontend/GameWindow.h"
#include "game/flow/SaveKeys.h"
#include "services/OutsideServicesSystem.h"
#include "tests/support/TempFolder.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        TempFolder data("farm-bench-start");
        const std::string command =
            std::string(FARM_BINARY) + " --screenshot " + (data / "shot.png").string() +
            " --seconds 0 --verbose --data-dir " + data.path().string() + " 2>&1";
        const auto start = std::chrono::steady_clock::now();
        FILE* game = popen(command.c_str(), "r");
        char line[512];
        double shown = -1;
        while (game && std::fgets(line, sizeof line, game))
            if (shown < 0 &&
                std::string(line).find("The first frame is shown") != std::string::npos)
                shown =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (game) pclose(game);
        if (shown < 0) {
            state.SkipWithError("the game showed no frame (no GL context?)");
            return;
        }
        state.SetIterationTime(shown);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FarmDrawAt540x960(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    auto& services = Orvane::SDK::OutsideServicesSystem::Of(world);
    BuildList::Register(world.scenes());
    world.scenes().LoadScene(BuildList::FARM);
    // The bot fills the stations, stacks and piles first, headless.
    FarmBot bot;
    for (int i = 0; i < 30 * 1200; ++i) {  // twenty minutes of play: areas opened, workers hired
        bot.Act(world);
        world.Step(1.0f / 30.0f);
    }
    std::string problem;
    auto window = GameWindow::Open(world, services.sandbox().services(),
                                   {.offscreen = true, .screensAutopilot = true}, problem);
    if (!window) {
        state.SkipWithError(("no offscreen GL context: " + problem).c_str());
        return;
    }
    window->Frame(1.0f / 30.0f);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->Draw();
        glFinish();  // the frame is drawn once the renderer is done with it
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["draw_calls"] = window->renderer().drawCalls();
    state.counters["instances"] = window->renderer().instances();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FarmDrawAt540x960)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
