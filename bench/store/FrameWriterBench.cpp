// What the frame pays for the store where no thread may commit for it (the browser's
// FrameWriter): the end-of-frame tick with nothing due, and a frame that flushes a few keys,
// as the services do after an ad, so that the commit runs inside the frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace {

SaveStore::Settings FrameSettings() {
    SaveStore::Settings settings;
    settings.writer = SaveStore::Writer::Frame;
    return settings;
}

void BM_FrameTickWithNothingDue(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    auto store = SaveStore::OpenFile(folder / "save.db", FrameSettings());
    for (auto _ : state) store->Tick();
}

void BM_FrameFlushOfAFewKeys(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    auto store = SaveStore::OpenFile(folder / "save.db", FrameSettings());
    int frame = 0;
    for (auto _ : state) {
        store->SetInt("TotalViewedRewardedAds", ++frame);
        store->SetString("TotalRevenue", std::to_string(frame * 0.01));
        store->SetFloat("TimeFinishedLevel", static_cast<float>(frame));
        store->Flush();
    }
}

}  // namespace

BENCHMARK(BM_FrameTickWithNothingDue);
BENCHMARK(BM_FrameFlushOfAFewKeys)->Unit(benchmark::kMicrosecond)->Iterations(300);
