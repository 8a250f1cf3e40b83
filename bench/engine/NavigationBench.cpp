// The farm's navigation: building the mesh of a 40 x 40 m farm with 30 blockers, the frame on
// which a fence switches off or on, and the navigation phase of an ordinary frame with three
// workers walking their routes.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float FRAME = 0.02f;

// The farm's ground with 30 blockers: six long fences, sixteen buildings and stations (some
// turned), and eight round posts and trees, plus trigger zones that do not block.
void BuildFarm(World& world) {
    world.Build([&] {
        world.CreateObject("Ground").AddComponent<NavMeshSurface>().size = {40.0f, 40.0f};
        for (int i = 0; i < 6; ++i) {
            GameObject& fence = world.CreateObject("Fence");
            fence.transform().SetLocalPosition(
                {-15.0f + 6.0f * static_cast<float>(i), 0.0f, i % 2 == 0 ? 8.0f : -8.0f});
            fence.AddComponent<BoxCollider>().SetSize({0.3f, 1.0f, 14.0f});
        }
        for (int i = 0; i < 16; ++i) {
            GameObject& building = world.CreateObject("Building");
            const int row = i / 4;
            building.transform().SetLocalPosition({-16.0f + 10.0f * static_cast<float>(i % 4), 0.0f,
                                                   -17.0f + 11.0f * static_cast<float>(row)});
            building.transform().SetLocalRotation(glm::angleAxis(
                glm::radians(15.0f * static_cast<float>(i % 3)), glm::vec3(0, 1, 0)));
            building.AddComponent<BoxCollider>().SetSize({3.0f, 2.0f, 2.0f});
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& post = world.CreateObject("Post");
            post.transform().SetLocalPosition({-14.0f + 4.0f * static_cast<float>(i), 0.0f, 0.5f});
            post.AddComponent<SphereCollider>().SetRadius(0.4f);
        }
        for (int i = 0; i < 12; ++i) {
            GameObject& zone = world.CreateObject("Zone");
            zone.transform().SetLocalPosition({-15.0f + 3.0f * static_cast<float>(i), 0.0f, 14.0f});
            auto& box = zone.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({2.0f, 1.0f, 2.0f});
        }
    });
}

// The first frame of the farm scene builds the whole mesh.
void BM_MeshBuild(benchmark::State& state) {
    Log::SetConsole(false);
    for (auto _ : state) {
        state.PauseTiming();
        {
            World world;
            BuildFarm(world);
            state.ResumeTiming();
            world.Step(FRAME);
            benchmark::DoNotOptimize(Navigation::Of(world).hasMesh());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MeshBuild)->Unit(benchmark::kMillisecond);

// A frame on which one long fence switches off or back on: its tiles are rebuilt at once.
void BM_FenceSwitchFrame(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    BuildFarm(world);
    world.Step(FRAME);
    auto* fence = world.Find("Fence")->GetComponent<BoxCollider>();
    for (auto _ : state) {
        fence->SetEnabled(!fence->enabled());
        world.Step(FRAME);
    }
}
BENCHMARK(BM_FenceSwitchFrame)->Unit(benchmark::kMicrosecond);

// Three workers walking between the corners of the farm round the fences and buildings.
struct Workers {
    explicit Workers(World& world) {
        const glm::vec3 corners[] = {{-18, 0, -18}, {18, 0, 18}, {18, 0, -18}, {-18, 0, 18}};
        world.Build([&] {
            for (int i = 0; i < 3; ++i) {
                GameObject& worker = world.CreateObject("Worker");
                worker.transform().SetLocalPosition(corners[i]);
                agents[i] = &worker.AddComponent<NavMeshAgent>();
            }
        });
        for (int i = 0; i < 3; ++i) agents[i]->SetDestination(corners[3 - i]);
        world.Step(FRAME);
    }
    // Sends an arrived worker back the other way, as a patrol does at a waypoint.
    void TurnBack() {
        for (NavMeshAgent* agent : agents)
            if (agent->remainingDistance() == 0.0f)
                agent->SetDestination(glm::vec3(-1, 1, -1) * agent->destination());
    }
    NavMeshAgent* agents[3] = {};
};

// The navigation phase alone, as the frame runs it.
void BM_NavigationPhase(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    BuildFarm(world);
    Workers workers(world);
    Navigation& navigation = Navigation::Of(world);
    int frame = 0;
    for (auto _ : state) {
        navigation.Run(world);
        if (++frame % 50 == 0) workers.TurnBack();
    }
}
BENCHMARK(BM_NavigationPhase)->Unit(benchmark::kMicrosecond);

// A whole frame of the scene: the physics step over the farm's colliders and the navigation.
void BM_FrameWithWalkers(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    BuildFarm(world);
    Workers workers(world);
    int frame = 0;
    for (auto _ : state) {
        world.Step(FRAME);
        if (++frame % 50 == 0) workers.TurnBack();
    }
}
BENCHMARK(BM_FrameWithWalkers)->Unit(benchmark::kMicrosecond);

}  // namespace
