// A 20 x 20 m ground at the origin with helpers for walls and walking figures, stepped with
// fixed frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"

class NavigationFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;
    static constexpr float GROUND = 20.0f;

    NavigationFixture() {
        Log::SetConsole(false);
        world.Build([&] {
            NavMeshSurface& surface = world.CreateObject("Ground").AddComponent<NavMeshSurface>();
            surface.size = {GROUND, GROUND};
        });
    }

    // A blocking wall over the ground rectangle from `low` to `high` (x, z).
    BoxCollider& Wall(glm::vec2 low, glm::vec2 high, const std::string& name = "Wall") {
        BoxCollider* box = nullptr;
        world.Build([&] {
            GameObject& wall = world.CreateObject(name);
            glm::vec2 middle = 0.5f * (low + high);
            wall.transform().SetLocalPosition(glm::vec3(middle.x, 0.0f, middle.y));
            box = &wall.AddComponent<BoxCollider>();
            box->SetSize(glm::vec3(high.x - low.x, 2.0f, high.y - low.y));
        });
        return *box;
    }

    NavMeshAgent& Agent(glm::vec3 at, const std::string& name = "Walker") {
        NavMeshAgent* agent = nullptr;
        world.Build([&] {
            GameObject& figure = world.CreateObject(name);
            figure.transform().SetLocalPosition(at);
            agent = &figure.AddComponent<NavMeshAgent>();
        });
        return *agent;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(FRAME);
    }
    // Steps until the agent has arrived, at most `seconds`; the seconds it took.
    float WalkUntilThere(const NavMeshAgent& agent, float seconds = 20.0f) {
        int frames = 0;
        do {
            world.Step(FRAME);
            ++frames;
        } while (agent.remainingDistance() > 0.0f && frames * FRAME < seconds);
        return static_cast<float>(frames) * FRAME;
    }

    Navigation& navigation() { return Navigation::Of(world); }
    static glm::vec3 At(const NavMeshAgent& agent) { return agent.transform().position(); }

    World world;
};
