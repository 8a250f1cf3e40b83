// The window's figures, offscreen on this machine's renderer (Mesa's llvmpipe without a GPU),
// each beside the floor of bench/minimal (an SDL2 + OpenGL program of ours and nothing else):
// - process start to the first presented frame, the game's own executable started from nothing
//   on a fresh data folder, and the minimal program in the same iteration (goal: at most 1.3x);
// - the farm's draw time per frame at 540 x 960 on one llvmpipe thread after a bot played it
//   full, with its draw calls, instances and the lit pass's triangles, and the minimal program
//   drawing as many triangles over one screen (goal: at most 2.5x and 8 ms);
// - the resident memory of the game's process after 1 and 10 minutes of the bot's play (the
//   peak, so play's high-water mark), against the minimal program's (goal: floor + 25 MB).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "content/BuildList.h"
#include "content/bot/FarmBot.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "frontend/GameWindow.h"
#include "game/flow/SaveKeys.h"
#include "services/OutsideServicesSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// What a child process printed, when it said its first frame was shown, and its peak memory.
struct ChildRun {
    std::string output;
    double shownSeconds = -1.0;  // since it was started
    double peakMB = 0.0;
};

// The child's own resident high-water mark in MB, from its status file; 0 once it is gone.
double HighWaterMB(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0.0;
}

// The child's peak resident memory is read from its own high-water mark while it runs (its
// last reading comes within a couple of milliseconds of its end). wait4's ru_maxrss would not
// do: a spawned child shares this process's memory until it starts the program, and the kernel
// keeps the larger of the two marks, so after the draw benchmark had played a farm in this
// process, every child read at least this process's own peak.
ChildRun RunChild(std::vector<std::string> args) {
    ChildRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::atomic<bool> done = !spawned;
    double peak = 0.0;
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak, HighWaterMB(child));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    FILE* out = fdopen(pipeEnds[0], "r");
    char line[512];
    while (spawned && std::fgets(line, sizeof line, out)) {
        run.output += line;
        if (run.shownSeconds < 0 &&
            std::string(line).find("The first frame is shown") != std::string::npos)
            run.shownSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::fclose(out);
    int status = 0;
    if (spawned) waitpid(child, &status, 0);
    done = true;
    sampler.join();
    run.peakMB = peak;
    return run;
}

// The number printed after `key` in a child's output, or -1.
double Printed(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(key + " ");
    return at == std::string::npos ? -1.0 : std::atof(output.c_str() + at + key.size() + 1);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    double floorTotal = 0.0, gameTotal = 0.0;
    for (auto _ : state) {
        TempFolder data("farm-bench-start");
        const ChildRun game =
            RunChild({FARM_BINARY, "--screenshot", (data / "shot.png").string(), "--seconds", "0",
                      "--verbose", "--data-dir", data.path().string()});
        const ChildRun floor = RunChild({MINIMAL_BINARY});
        if (game.shownSeconds < 0 || floor.shownSeconds < 0) {
            state.SkipWithError("a program showed no frame (no GL context?)");
            return;
        }
        state.SetIterationTime(game.shownSeconds);
        gameTotal += game.shownSeconds;
        floorTotal += floor.shownSeconds;
    }
    state.counters["floor_ms"] = floorTotal * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = gameTotal / floorTotal;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FarmDrawAt540x960(benchmark::State& state) {
    Log::SetConsole(false);
    setenv("LP_NUM_THREADS", "1", 1);  // one llvmpipe thread, here and in the floor's run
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
    // The renderer compiles each of its pipelines when it first draws with it, over the first
    // frames: those are the start's cost, not the frame's.
    window->Frame(1.0f / 30.0f);
    for (int i = 0; i < 3; ++i) window->Draw();
    double drawn = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window->Draw();
        glFinish();  // the frame is drawn once the renderer is done with it
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        drawn += took;
    }
    const long triangles = window->renderer().triangles();
    state.counters["draw_calls"] = window->renderer().drawCalls();
    state.counters["instances"] = window->renderer().instances();
    state.counters["triangles"] = static_cast<double>(triangles);
    const double floor = Printed(
        RunChild({MINIMAL_BINARY, "--triangles", std::to_string(triangles), "--frames", "60"})
            .output,
        "draw_ms");
    unsetenv("LP_NUM_THREADS");
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = drawn * 1000.0 / static_cast<double>(state.iterations()) / floor;
}
BENCHMARK(BM_FarmDrawAt540x960)->UseManualTime()->Unit(benchmark::kMillisecond);

// Peak resident memory of the game's process over 1 and 10 minutes of the bot's play in the
// window (offscreen; a screenshot run plays headless until its last second, then draws), and
// of the minimal program's.
void BM_ResidentAfterPlay(benchmark::State& state) {
    for (auto _ : state) {
        auto played = [](const char* seconds) {
            TempFolder data("farm-bench-memory");
            return RunChild({FARM_BINARY, "--screenshot", (data / "shot.png").string(), "--bot",
                             "--seconds", seconds, "--data-dir", data.path().string()})
                .peakMB;
        };
        const double minute = played("60"), tenMinutes = played("600");
        const double floor = RunChild({MINIMAL_BINARY}).peakMB;
        state.counters["game_1min_MB"] = minute;
        state.counters["game_10min_MB"] = tenMinutes;
        state.counters["floor_MB"] = floor;
        state.counters["above_floor_MB"] = tenMinutes - floor;
    }
}
BENCHMARK(BM_ResidentAfterPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
