// The saves of a watched ad as the frame thread sees them: the watched count, the revenue
// total and the play time, each written and flushed at once. The store's writer thread does
// the committing, so the three flushes should cost the frame next to nothing.
// Goal: the whole close path under 0.1 ms at the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "services/AdjustLtvCollector.h"
#include "tests/support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

void BM_WatchedAdSaves(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    World world(SaveStore::OpenFile(folder / "save.db").release());
    AdjustLtvCollector* collector = nullptr;
    world.Build(
        [&] { collector = &world.CreateObject("Collector").AddComponent<AdjustLtvCollector>(); });
    world.Step(0.02f);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        collector->IncrementRewardedAdViewed();
        collector->AddRevenue(0.025);
        collector->SaveTimeFinished();
        const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    world.store().WaitDurable();
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = Percentile(micros, 1.0);
}

}  // namespace

BENCHMARK(BM_WatchedAdSaves)->UseManualTime()->Iterations(2000);
