// What an hour of play costs in CPU time: the bot's headless hour as `farm --headless --bot`
// plays it, side by side with an empty world stepped through the same hour of frames (the
// frame loop's own cost) and with an hour of the game left unplayed at its character choice
// (a run's start, services and saves); and the simulator's game hours per CPU-second over a
// few installs. The games run as processes of the built `farm`, so their start counts too.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr float FRAME = 0.02f;
constexpr int HOUR_FRAMES = 3600 * 50;

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// The CPU time (user and system) the finished child processes have taken so far.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU seconds of the farm program run with `arguments`; negative if it failed.
double FarmCpuSeconds(const std::string& arguments) {
    const double before = ChildrenCpuSeconds();
    const std::string command = std::string(FARM_BINARY) + " " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1.0;
    return ChildrenCpuSeconds() - before;
}

double EmptyWorldHourCpuSeconds() {
    Log::SetConsole(false);
    World world;
    const double start = ProcessCpuSeconds();
    for (int frame = 0; frame < HOUR_FRAMES; ++frame) world.Step(FRAME);
    return ProcessCpuSeconds() - start;
}

void BM_HeadlessHourAgainstTheEmptyWorld(benchmark::State& state) {
    double empty = 0.0;
    double idle = 0.0;
    double hour = 0.0;
    for (auto _ : state) {
        empty += EmptyWorldHourCpuSeconds();
        TempFolder unplayed("farm-bench-idle");
        TempFolder played("farm-bench-hour");
        const double idleRun =
            FarmCpuSeconds("--headless --seconds 3600 --data-dir " + unplayed.path().string());
        const double botRun =
            FarmCpuSeconds("--headless --bot --seconds 3600 --data-dir " + played.path().string());
        if (idleRun < 0 || botRun < 0) {
            state.SkipWithError("a headless hour did not run through");
            return;
        }
        idle += idleRun;
        hour += botRun;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["empty_world_cpu_s"] = empty / runs;
    state.counters["unplayed_hour_cpu_s"] = idle / runs;
    state.counters["headless_hour_cpu_s"] = hour / runs;
    state.counters["times_the_empty_world"] = hour / empty;
    state.counters["times_the_unplayed_hour"] = hour / idle;
    state.SetLabel(
        "CPU s (user+sys) of `farm --headless --bot --seconds 3600` over an in-process World "
        "stepped 180000 x 0.02 s, and over `farm --headless --seconds 3600` left unplayed");
}
BENCHMARK(BM_HeadlessHourAgainstTheEmptyWorld)->Unit(benchmark::kSecond)->Iterations(3);

// Four installs of an hour each on two processes at a time, as a balance study plays them.
void BM_SimGameHoursPerCpuSecond(benchmark::State& state) {
    constexpr double GAME_HOURS = 4.0;
    double cpu = 0.0;
    for (auto _ : state) {
        TempFolder out("farm-bench-sim");
        const double used = FarmCpuSeconds("sim --players 4 --hours 1 --seed 7 --jobs 2 --out " +
                                           out.path().string());
        if (used < 0) {
            state.SkipWithError("the study did not run through");
            return;
        }
        cpu += used;
    }
    state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.counters["game_h_per_cpu_s"] = GAME_HOURS * static_cast<double>(state.iterations()) / cpu;
    state.SetLabel(
        "4 game hours (`farm sim --players 4 --hours 1 --jobs 2`) over the CPU s "
        "(user+sys) of the command and its installs");
}
BENCHMARK(BM_SimGameHoursPerCpuSecond)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
