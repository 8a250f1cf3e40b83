// Reading the shipped farm file from its text, as every simulated install does: the time one
// read takes, field tables and checks included.
#include <benchmark/benchmark.h>

#include "content/FarmLayout.h"
#include "engine/platform/TextFile.h"

namespace {

void BM_ReadTheShippedFarmFile(benchmark::State& state) {
    const TextFile::Read file = TextFile::Load(FarmLayout::DefaultFile());
    if (!file.ok) {
        state.SkipWithError(file.error.c_str());
        return;
    }
    for (auto _ : state) {
        LoadedFarmLayout loaded = FarmLayout::Parse(file.text, "farm.json");
        benchmark::DoNotOptimize(loaded);
        if (!loaded.layout) state.SkipWithError(loaded.error.c_str());
    }
}
BENCHMARK(BM_ReadTheShippedFarmFile)->Unit(benchmark::kMicrosecond);

}  // namespace
