// The farm's collision per frame: one physics step of trigger contacts, and the character
// controller's move, on a farm-sized layout of fences, stations and walking figures, or of
// standing fences and stations among many walking workers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float FRAME = 0.02f;  // one physics step per frame

// Walks its figure round a circle, through the zones and along the fences.
class Walker : public Component {
public:
    float angle = 0.0f;
    void Update() override {
        angle += 0.05f;
        GetComponent<CharacterController>()->Move(
            glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.1f);
    }
};

// Walks its worker's trigger round a circle, as a hired worker's body goes its way.
class Stroller : public Component {
public:
    float angle = 0.0f;
    void Update() override {
        angle += 0.05f;
        transform().SetLocalPosition(transform().localPosition() +
                                     glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * 0.1f);
    }
};

// 40 trigger zones, 200 fence pieces and `figures` walking figures on a 60 x 60 farm; the zones
// and fences `standing` (static), as the farm's builders make them.
void BuildFarm(World& world, int figures, bool standing = false) {
    world.Build([&] {
        for (int i = 0; i < 40; ++i) {
            GameObject& zone = world.CreateObject("Zone");
            const int row = i / 8;
            zone.transform().SetLocalPosition(
                glm::vec3(static_cast<float>(i % 8) * 7.0f, 0.0f, static_cast<float>(row) * 11.0f));
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetSize(glm::vec3(3.0f, 1.0f, 3.0f));
            box.SetTrigger(true);
            box.SetStatic(standing);
        }
        for (int i = 0; i < 200; ++i) {
            GameObject& fence = world.CreateObject("Fence");
            const int row = i / 20;
            fence.transform().SetLocalPosition(glm::vec3(static_cast<float>(i % 20) * 3.0f, 0.0f,
                                                         static_cast<float>(row) * 6.0f + 3.0f));
            auto& piece = fence.AddComponent<BoxCollider>();
            piece.SetSize(glm::vec3(2.0f, 1.0f, 0.2f));
            piece.SetStatic(standing);
        }
        for (int i = 0; i < figures; ++i) {
            GameObject& figure = world.CreateObject("Figure");
            figure.tag = "HelpWorker";
            figure.transform().SetLocalPosition(
                glm::vec3(static_cast<float>(i) * 5.0f + 1.5f, 0.0f, 1.5f));
            figure.AddComponent<CharacterController>().SetRadius(0.4f);
            figure.AddComponent<Walker>().angle = static_cast<float>(i);
        }
    });
}

// A frame of the farm: every figure moves once, then one physics step tells the contacts.
void BM_FarmFrame(benchmark::State& state) {
    World world;
    BuildFarm(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) world.Step(FRAME);  // starts everything, fills the scratch lists
    for (auto _ : state) world.Step(FRAME);
    state.counters["per_frame"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FarmFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A frame of the farm with standing zones and fences and `workers` walking workers, whose
// trigger bodies meet the zones and each other.
void BM_WorkersFrame(benchmark::State& state) {
    World world;
    BuildFarm(world, 0, true);
    world.Build([&] {
        for (int i = 0; i < state.range(0); ++i) {
            GameObject& worker = world.CreateObject("Worker");
            const int row = i / 20;
            worker.transform().SetLocalPosition(glm::vec3(static_cast<float>(i % 20) * 3.0f + 1.5f,
                                                          0.0f, static_cast<float>(row) * 3.0f));
            auto& body = worker.AddComponent<SphereCollider>();
            body.SetTrigger(true);
            body.SetRadius(0.4f);
            worker.AddComponent<Stroller>().angle = static_cast<float>(i);
        }
    });
    for (int i = 0; i < 10; ++i) world.Step(FRAME);
    for (auto _ : state) world.Step(FRAME);
    state.counters["per_frame"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorkersFrame)
    ->Arg(3)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// One move of a figure that slides along a fence.
void BM_MoveAlongAFence(benchmark::State& state) {
    World world;
    BuildFarm(world, 0);
    GameObject& figure = world.CreateObject("Player");
    figure.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 2.5f));
    auto& controller = figure.AddComponent<CharacterController>();
    float direction = 1.0f;
    for (auto _ : state) {
        controller.Move(glm::vec3(0.08f * direction, 0.0f, 0.05f));
        if (std::abs(figure.transform().localPosition().x - 20.0f) > 20.0f) direction = -direction;
    }
    state.counters["per_move"] = benchmark::Counter(
        1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveAlongAFence)->Unit(benchmark::kMicrosecond);

}  // namespace
