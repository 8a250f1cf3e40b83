/*
 * Gathers pointer and zoom changes as they come and hands them over once per frame in Run, which
 * then clears the edges and the zoom.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

Input& Input::Of(World& world) {
    if (Input* input = world.GetSystem<Input>()) return *input;
    return world.AddSystem<Input>(FramePhase::FrameStart);
}

void Input::SetPointer(bool held, glm::vec2 position) {
    // Repeating the same `held` marks no new edge.
    if (held && !rawHeld_) wentDown_ = true;
    if (!held && rawHeld_) wentUp_ = true;
    rawHeld_ = held;
    rawPosition_ = position;
}

void Input::Zoom(float factor) { rawZoom_ *= factor; }

void Input::Run(World&) {
    held_ = rawHeld_;
    down_ = wentDown_;
    up_ = wentUp_;
    position_ = rawPosition_;
    wentDown_ = false;
    wentUp_ = false;
    zoom_ = rawZoom_;
    rawZoom_ = 1.0f;
}
