// A small screen for UI tests: a world, its input, and a finger that presses, drags and lifts,
// one frame per move.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

class UiTestScreen {
public:
    UiTestScreen() { Log::SetConsole(false); }

    // Makes an element on its own object, woken at once.
    template <typename T>
    T& Make(const std::string& name, glm::vec2 position, glm::vec2 size) {
        T* element = nullptr;
        world.Build([&] { element = &world.CreateObject(name).AddComponent<T>(); });
        element->position = position;
        element->size = size;
        return *element;
    }

    void Down(glm::vec2 point) { Move(true, point); }
    void Drag(glm::vec2 point) { Move(true, point); }
    void Up(glm::vec2 point) { Move(false, point); }
    void Tap(glm::vec2 down, glm::vec2 up) {
        Down(down);
        Up(up);
    }

    World world;

private:
    void Move(bool held, glm::vec2 point) {
        Input::Of(world).SetPointer(held, point);
        world.Step(0.02f);
    }
};
