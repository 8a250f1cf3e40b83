// A flush as the frame thread sees it while the writer thread is busy committing large
// batches and checkpointing its log. Goal: at most 0.1 ms at the 99th percentile.
// The argument is the pause between two frames in microseconds: with none the writer never
// catches up, so every flush meets a commit or a checkpoint; with a pause some flushes find
// it waiting and have to wake it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each frame writes 16 texts of 4 KiB (16 log pages) before its flush, so every commit is
// large and a checkpoint (every 256 log pages) comes about every 16 commits.
constexpr int KEYS_PER_FRAME = 16;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_FlushWhileWriterBusy(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    auto store = SaveStore::OpenFile(folder / "save.db");
    std::string text(4096, 'x');
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < KEYS_PER_FRAME; ++i) {
            text[0] = static_cast<char>('a' + frame % 26);
            store->SetString("area" + std::to_string((frame * KEYS_PER_FRAME + i) % 512), text);
        }
        const auto start = Clock::now();
        store->Flush();
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
        ++frame;
        if (state.range(0) > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
    }
    store->WaitDurable();
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}

}  // namespace

BENCHMARK(BM_FlushWhileWriterBusy)
    ->Arg(0)
    ->Arg(500)
    ->UseManualTime()
    ->Iterations(20000)
    ->Unit(benchmark::kMicrosecond);
