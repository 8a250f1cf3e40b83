// A part of the engine that the world runs at a fixed point of each frame (physics, tweens,
// navigation, the delivery of outside notifications, drawing).
#pragma once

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
