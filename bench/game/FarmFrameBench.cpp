// The whole farm's logic per frame once everything is open: every area paid, the three workers
// walking their routes, every producer and the money pile full. And the bot's play on a fresh
// farm, as game seconds per wall second of the headless runner.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/BuildList.h"
#include "content/FarmSceneBuilder.h"
#include "content/bot/FarmBot.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/expansion/PayInArea.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/TransportationManager.h"

namespace {

constexpr float FRAME = 0.02f;

// The ids of every pay-in area and the save key of every producer and the pile.
void OpenEverything(World& world) {
    SaveStore& store = world.store();
    for (PayInArea* area : world.FindObjectsOfType<PayInArea>())
        store.SetString(area->id, area->id);
    for (ProduceObject* producer : world.FindObjectsOfType<ProduceObject>())
        store.SetInt(producer->idForSave, producer->maxProduct);
    for (MoneyModelManager* pile : world.FindObjectsOfType<MoneyModelManager>())
        store.SetInt(pile->moneyID, 200);
    store.SetInt(SaveKeys::WORKER, 3);
    store.SetString(SaveKeys::TUTORIAL, "Tutorial");
}

// The whole farm loaded again from a save in which everything is open.
void LoadGrownFarm(World& world) {
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    BuildList::Register(world.scenes());
    world.scenes().LoadScene(BuildList::FARM);
    world.Step(FRAME);
    OpenEverything(world);
    world.scenes().LoadScene(BuildList::FARM);  // again, from the saved state
}

// Times the bot playing `gameSeconds` on a world that `prepare` sets up before the clock starts,
// and reports the game seconds per wall second.
template <typename Prepare>
void BotGameSecondsPerWallSecond(benchmark::State& state, float gameSeconds, Prepare prepare) {
    Log::SetConsole(false);
    double wall = 0.0;
    for (auto _ : state) {
        World world;
        prepare(world);
        FarmBot bot;
        auto start = std::chrono::steady_clock::now();
        for (long frame = 0; frame < static_cast<long>(gameSeconds / FRAME); ++frame) {
            bot.Act(world);
            world.Step(FRAME);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["game_s_per_wall_s"] =
        gameSeconds * static_cast<double>(state.iterations()) / wall;
}

void BM_FullFarmFrame(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    LoadGrownFarm(world);
    for (int i = 0; i < 500; ++i) world.Step(FRAME);  // the workers are under way
    for (auto _ : state) world.Step(FRAME);
    state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_FullFarmFrame)->Unit(benchmark::kMicrosecond);

// The bot's first half hour on a fresh install of the whole farm, as `farm --headless --bot`
// plays it but without the log file; by its end two workers are hired and eight levels done.
void BM_BotGameSecondsPerWallSecond(benchmark::State& state) {
    BotGameSecondsPerWallSecond(state, 1800.0f, [](World& world) {
        BuildList::Register(world.scenes());
        world.scenes().LoadScene(BuildList::LOADING);
    });
}
BENCHMARK(BM_BotGameSecondsPerWallSecond)->Unit(benchmark::kMillisecond)->Iterations(2);

// The bot's quarter hour on a farm grown to its end: every area open, the three workers
// hired, the piles full. The late game's cost, which the first half hour does not show.
void BM_BotOnTheGrownFarm(benchmark::State& state) {
    BotGameSecondsPerWallSecond(state, 900.0f, [](World& world) {
        LoadGrownFarm(world);
        world.Step(FRAME);  // the grown farm is built and its mesh made before the clock starts
    });
}
BENCHMARK(BM_BotOnTheGrownFarm)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
