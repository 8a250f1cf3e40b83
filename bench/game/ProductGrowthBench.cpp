// The farm's logic per frame as the products lying on its producers and money pile grow from
// the shipped farm's full stations (16 bales, 12 crates, 12 packs, 30 money) to 10x and 100x.
// Resting products should cost nothing per frame: the goal is at most 1.2x the frame for 10x
// the products. The player stands still; nothing is carried.
#include <benchmark/benchmark.h>

#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"

namespace {

constexpr float FRAME = 0.02f;

void FarmFrame(benchmark::State& state) {
    Log::SetConsole(false);
    const int growth = static_cast<int>(state.range(0));
    LoadedFarmLayout loaded = FarmLayout::Load(FarmLayout::DefaultFile());
    if (!loaded.layout) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    const FarmLayout& farm = *loaded.layout;
    World world;
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    world.store().SetInt(farm.lines[0].hayProducer.producer.idForSave, 16 * growth);
    world.store().SetInt(farm.lines[0].milkCrateStation.station.producer.idForSave, 12 * growth);
    world.store().SetInt(farm.lines[0].milkPackStation.producer.idForSave, 12 * growth);
    world.store().SetInt(farm.truck.moneyPile.moneyID, 30 * growth);
    BuildList::Register(world.scenes(), loaded);
    world.scenes().LoadScene(BuildList::FARM);
    for (int i = 0; i < 250; ++i) world.Step(FRAME);  // the products land, the tour moves on

    for (auto _ : state) world.Step(FRAME);
    state.counters["products"] = (16 + 12 + 12 + 30) * growth;
    state.counters["objects"] = world.objectCount();
}
BENCHMARK(FarmFrame)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
