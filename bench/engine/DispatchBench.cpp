// Update dispatch: the cost per component callback with 10,000 components of 4 types.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

template <int N>
class Grower : public Component {
public:
    int growth = 0;
    void Update() override { ++growth; }
};

// A component with no per-frame callback: it must cost nothing per frame.
class Sign : public Component {};

void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    constexpr int COMPONENTS = 10000;
    world.Build([&] {
        for (int i = 0; i < COMPONENTS / 4; ++i) {
            GameObject& object = world.CreateObject("Plot");
            object.AddComponent<Grower<0>>();
            object.AddComponent<Grower<1>>();
            object.AddComponent<Grower<2>>();
            object.AddComponent<Grower<3>>();
            object.AddComponent<Sign>();
        }
    });
    world.time().fixedDeltaTime = 1000.0f;  // no physics steps: measure Update alone
    world.Step(0.001f);                     // starts everything
    for (auto _ : state) world.Step(0.001f);
    state.SetItemsProcessed(state.iterations() * COMPONENTS);
    // Seconds per callback, shown with a unit prefix ("2.1n" is 2.1 ns).
    state.counters["per_call"] = benchmark::Counter(
        COMPONENTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
