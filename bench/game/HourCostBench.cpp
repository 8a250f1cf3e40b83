// What an hour of play costs in CPU time: the bot's headless hour as `farm --headless --bot`
// plays it, set against two worlds that play nothing through the same hour of frames: the game
// with nothing played (the farm as the bot left it after its first half-minute, loaded and
// stepping with its systems and services for an hour, nobody touching it: the issue's "empty
// world") and a bare engine World with no scene (the frame loop's own cost); the simulator's
// game hours per CPU-second over a few installs; and what an install's process costs to start.
// The games run as processes of the built `farm`, so their start counts too.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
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

// The CPU seconds of `program` run with `arguments`; negative if it failed.
double ProgramCpuSeconds(const std::string& program, const std::string& arguments) {
    const double before = ChildrenCpuSeconds();
    const std::string command = program + " " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1.0;
    return ChildrenCpuSeconds() - before;
}

// The same for the farm program.
double FarmCpuSeconds(const std::string& arguments) {
    return ProgramCpuSeconds(FARM_BINARY, arguments);
}

double EmptyWorldHourCpuSeconds() {
    Log::SetConsole(false);
    World world;
    const double start = ProcessCpuSeconds();
    for (int frame = 0; frame < HOUR_FRAMES; ++frame) world.Step(FRAME);
    return ProcessCpuSeconds() - start;
}

void BM_HeadlessHourAgainstTheEmptyWorld(benchmark::State& state) {
    double bare = 0.0;
    double unplayed = 0.0;
    double hour = 0.0;
    for (auto _ : state) {
        bare += EmptyWorldHourCpuSeconds();
        TempFolder left("farm-bench-unplayed");
        TempFolder played("farm-bench-hour");
        const std::string leftFolder = " --data-dir " + left.path().string();
        const bool prepared = FarmCpuSeconds("--headless --bot --seconds 30" + leftFolder) >= 0;
        const double unplayedRun = FarmCpuSeconds("--headless --seconds 3600" + leftFolder);
        const double botRun =
            FarmCpuSeconds("--headless --bot --seconds 3600 --data-dir " + played.path().string());
        if (!prepared || unplayedRun < 0 || botRun < 0) {
            state.SkipWithError("a headless hour did not run through");
            return;
        }
        unplayed += unplayedRun;
        hour += botRun;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["headless_hour_cpu_s"] = hour / runs;
    state.counters["unplayed_farm_hour_cpu_s"] = unplayed / runs;
    state.counters["bare_world_hour_cpu_s"] = bare / runs;
    state.counters["times_the_unplayed_farm"] = hour / unplayed;
    state.counters["times_the_bare_world"] = hour / bare;
    state.SetLabel(
        "CPU s (user+sys) of `farm --headless --bot --seconds 3600` over `farm --headless "
        "--seconds 3600` on the farm the bot left after 30 s (nothing played: the issue's empty "
        "world, goal 15x), and over a bare World with no scene stepped 180000 x 0.02 s");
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

// What an install's process costs to start and end, with next to nothing played (1.08 s of
// game time): by `farm` itself, which maps the window's, GL's and sound's libraries too, and by
// `farm-headless` beside it, which the simulator's installs run.
void BM_InstallStartCpu(benchmark::State& state) {
    constexpr int STARTS = 10;
    const std::string headless =
        (std::filesystem::path(FARM_BINARY).parent_path() / "farm-headless").string();
    double windowed = 0.0;
    double windowless = 0.0;
    for (auto _ : state) {
        TempFolder out("farm-bench-start");
        const std::string install =
            " sim --install 1 --players 4 --hours 0.0003 --seed 7 --out " + out.path().string();
        for (int start = 0; start < STARTS; ++start) {
            const double withWindow = FarmCpuSeconds(install);
            const double without = ProgramCpuSeconds(headless, install);
            if (withWindow < 0 || without < 0) {
                state.SkipWithError("an install did not start and end");
                return;
            }
            windowed += withWindow;
            windowless += without;
        }
    }
    const double starts = STARTS * static_cast<double>(state.iterations());
    state.counters["farm_ms"] = 1000.0 * windowed / starts;
    state.counters["farm_headless_ms"] = 1000.0 * windowless / starts;
    state.counters["saved_ms"] = 1000.0 * (windowed - windowless) / starts;
    state.SetLabel(
        "CPU ms (user+sys) of one `sim --install` of 0.0003 h, by farm and by farm-headless, "
        "alternated");
}
BENCHMARK(BM_InstallStartCpu)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
