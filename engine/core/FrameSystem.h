// A part of the engine that the world runs at a fixed point of each frame (physics, tweens,
// navigation, the delivery of outside notifications, drawing).
#pragma once

#include <utility>

class World;

enum class FramePhase {
    FrameStart,   // before a pending scene load: outside notifications
    PhysicsStep,  // once per physics step, after FixedUpdate: triggers
    Tweens,       // after routines
    Navigation,   // after tweens
    Draw,         // windowed only
    Count
};

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Run(World& world) = 0;
};

// The world's systems by type live here, where a system is complete.
#include "engine/core/World.h"

template <typename T, typename... Args>
T& World::AddSystem(FramePhase phase, Args&&... args) {
    T* system = new T(std::forward<Args>(args)...);
    AdoptSystem(phase, system, SystemId<T>());  // owned by the world from here on
    return *system;
}

template <typename T>
T* World::GetSystem() const {
    return static_cast<T*>(SystemById(SystemId<T>()));
}
