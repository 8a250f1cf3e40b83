// A money pile at the largest saved count on the shipped farm: how long the pile takes to be
// rebuilt from its saved count, and to be swept by the player until every money object has
// landed and is gone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/BuildList.h"
#include "content/FarmSceneBuilder.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"

namespace {

constexpr float FRAME = 0.02f;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MoneyPileRestoreAndSweep(benchmark::State& state) {
    Log::SetConsole(false);
    constexpr int COUNT = ProduceObject::MOST_SAVED_PRODUCTS;
    double restore = 0.0, sweep = 0.0;
    for (auto _ : state) {
        World world;
        world.store().SetInt(SaveKeys::CHARACTER, 0);
        BuildList::Register(world.scenes());
        world.scenes().LoadScene(BuildList::FARM);
        world.Step(FRAME);  // builds the farm
        GameObject& pileObject = *world.Find(FarmSceneBuilder::MONEY_PILE);
        auto& pile = *pileObject.GetComponent<MoneyModelManager>();
        world.store().SetInt(pile.moneyID, COUNT);

        // The pile restores its count when it starts: build the farm again with the count saved.
        auto start = std::chrono::steady_clock::now();
        world.scenes().LoadScene(BuildList::FARM);
        world.Step(FRAME);
        world.Step(FRAME);
        restore += SecondsSince(start);
        auto& restored =
            *world.Find(FarmSceneBuilder::MONEY_PILE)->GetComponent<MoneyModelManager>();
        if (restored.moneyList.size() != static_cast<std::size_t>(COUNT))
            state.SkipWithError("the pile did not restore its count");

        std::vector<Ref<GameObject>> money = restored.moneyList;
        auto landed = [&money] {
            return std::none_of(money.begin(), money.end(),
                                [](const Ref<GameObject>& one) { return one.get(); });
        };
        start = std::chrono::steady_clock::now();
        Transform& player = world.Find(FarmSceneBuilder::PLAYER)->transform();
        player.SetPosition(restored.transform().position());
        for (int frame = 0; frame < 500 && !landed(); ++frame) world.Step(FRAME);
        sweep += SecondsSince(start);
        if (!landed()) state.SkipWithError("the swept money did not land");
    }
    state.counters["restore_s"] = restore / static_cast<double>(state.iterations());
    state.counters["sweep_s"] = sweep / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MoneyPileRestoreAndSweep)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
