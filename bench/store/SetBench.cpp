// A set as the frame thread sees it, on a store file whose writer commits in the background.
// Goal: at most 100 ns.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "services/ServiceKeys.h"
#include "tests/support/TempFolder.h"

namespace {

// The run walks these in turn, so set 0 and set 8 both go to SaveKeys::MONEY, and from the ninth
// set on a key is written again rather than for the first time.
constexpr std::array<std::string_view, 8> KEYS = {SaveKeys::MONEY,
                                                  SaveKeys::HAY_LEVEL,
                                                  SaveKeys::WORKER,
                                                  SaveKeys::FAKE_LEVEL,
                                                  ServiceKeys::TIME_FINISHED_LEVEL,
                                                  ServiceKeys::TOTAL_VIEWED_REWARDED_ADS,
                                                  ServiceKeys::TOTAL_REVENUE,
                                                  SaveKeys::VIBRATION_STATUS};

// Passes the running number on to `setOne` so that a value can differ from set to set: as ints,
// the first key gets 0, then 8, then 16.
template <typename SetOne>
void RunSets(benchmark::State& state, SetOne setOne) {
    Log::SetConsole(false);
    // Stands before the store, since locals are destroyed in reverse order: the store goes first,
    // then the folder of its file.
    TempFolder folder("farm-bench");
    auto store = SaveStore::OpenFile(folder / "save.db");
    int n = 0;
    for (auto _ : state) {
        setOne(*store, KEYS[n % KEYS.size()], n);
        ++n;
    }
}

void BM_SetInt(benchmark::State& state) {
    RunSets(state, [](SaveStore& store, std::string_view key, int n) { store.SetInt(key, n); });
}

void BM_SetFloat(benchmark::State& state) {
    RunSets(state, [](SaveStore& store, std::string_view key, int n) {
        store.SetFloat(key, static_cast<float>(n) * 0.25f);
    });
}

void BM_SetString(benchmark::State& state) {
    RunSets(state, [](SaveStore& store, std::string_view key, int n) {
        // Eight keys is an even count, so a key's index and n are odd or even together: the first
        // key gets "On" each time, the second the number.
        store.SetString(key, n % 2 ? "0.00123456789012345" : "On");
    });
}

}  // namespace

BENCHMARK(BM_SetInt);
BENCHMARK(BM_SetFloat);
BENCHMARK(BM_SetString);
