// A money pile on the shipped farm at 1,000, 10,000 and 100,000 money objects, and at the
// count three workers pile up in 20 idle game hours: the memory the pile takes (allocated
// bytes beside the same farm with an empty pile, and the objects that exist), and the worst
// frame while the player sweeps it until every money object has landed, at 60 frames a second.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "content/BuildList.h"
#include "content/FarmSceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int IDLE_20_HOURS = 158350;  // a headless run with three workers and nobody sweeping

double AllocatedBytes() { return static_cast<double>(mallinfo2().uordblks); }

// The farm built afresh with `count` money objects saved on its pile, settled for a second.
MoneyModelManager& FarmWithPile(World& world, int count) {
    world.scenes().LoadScene(BuildList::FARM);
    world.Step(FRAME);  // builds the farm
    auto& pile = *world.Find(FarmSceneBuilder::MONEY_PILE)->GetComponent<MoneyModelManager>();
    world.store().SetInt(pile.moneyID, count);
    world.scenes().LoadScene(BuildList::FARM);
    for (int frame = 0; frame < 60; ++frame) world.Step(FRAME);
    return *world.Find(FarmSceneBuilder::MONEY_PILE)->GetComponent<MoneyModelManager>();
}

void BM_MoneyPile(benchmark::State& state) {
    Log::SetConsole(false);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        World world;
        world.store().SetInt(SaveKeys::CHARACTER, 0);
        world.store().SetString(SaveKeys::TUTORIAL, "Tutorial");  // no camera tour
        BuildList::Register(world.scenes());
        FarmWithPile(world, 0);
        const double emptyBytes = AllocatedBytes();
        const int emptyObjects = world.objectCount();
        MoneyModelManager& pile = FarmWithPile(world, count);
        state.counters["pile_bytes"] = AllocatedBytes() - emptyBytes;
        state.counters["pile_objects"] = world.objectCount() - emptyObjects;

        MoneyManager& wallet = *world.FindObjectOfType<MoneyManager>();
        const int before = wallet.money;
        const int objects = world.objectCount();
        world.Find(FarmSceneBuilder::PLAYER)->transform().SetPosition(pile.transform().position());
        double worst = 0.0;
        int frames = 0, mostObjects = 0;
        // Swept and landed: the pile is empty and the last flight is over.
        while (frames < 100000 && (pile.MoneyCount() > 0 || world.objectCount() > objects)) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(FRAME);
            worst = std::max(
                worst,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            mostObjects = std::max(mostObjects, world.objectCount());
            ++frames;
        }
        if (pile.MoneyCount() > 0) state.SkipWithError("the pile was not swept");
        if (wallet.money - before != count * wallet.packPrice)
            state.SkipWithError("the sweep did not credit the pack price of each money object");
        state.counters["worst_frame_ms"] = worst * 1000.0;
        state.counters["sweep_frames"] = frames;
        state.counters["most_objects"] = mostObjects;
    }
}
BENCHMARK(BM_MoneyPile)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(IDLE_20_HOURS)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
