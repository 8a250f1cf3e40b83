// Opening a store file of 10,000 keys of all three kinds, until its values can be read, with
// the quick check that opening runs, and that check alone. Goal: opening at most 20 ms.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int KEY_COUNT = 10000;

// A store file of 10,000 keys, closed.
void MakeStore(const std::filesystem::path& file) {
    auto store = SaveStore::OpenFile(file);
    for (int i = 0; i < KEY_COUNT; ++i) {
        const std::string key = "producer-" + std::to_string(i);
        switch (i % 3) {
            case 0:
                store->SetInt(key, i);
                break;
            case 1:
                store->SetFloat(key, static_cast<float>(i) * 0.1f);
                break;
            default:
                store->SetString(key, "area opened " + std::to_string(i));
                break;
        }
    }
}

void BM_QuickCheck10000Keys(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    const auto file = folder / "save.db";
    MakeStore(file);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
        benchmark::DoNotOptimize(sqlite3_step(check));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
}

void BM_Open10000Keys(benchmark::State& state) {
    Log::SetConsole(false);
    TempFolder folder("farm-bench");
    const auto file = folder / "save.db";
    MakeStore(file);
    for (auto _ : state) {
        auto store = SaveStore::OpenFile(file);
        benchmark::DoNotOptimize(store->GetInt("producer-9999"));
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_QuickCheck10000Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open10000Keys)->Unit(benchmark::kMillisecond);
