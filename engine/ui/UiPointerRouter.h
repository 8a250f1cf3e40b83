// Hands the primary pointer to the UI at the start of each frame, right after the input latch:
// a press goes to the topmost active button under it (the one made last), else to an active
// joystick under it; a button that had the press is clicked when the pointer comes up inside
// it; a joystick that had the press follows the pointer until it comes up.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

class Button;
class Input;
class Joystick;

class UiPointerRouter : public FrameSystem {
public:
    // The world's router; added at frame start on first use, after the input latch.
    static UiPointerRouter& Of(World& world);
    explicit UiPointerRouter(Input& input) : input_(input) {}

    // Buttons and joysticks enter while enabled on an active object.
    void Add(Button& button);
    void Remove(Button& button);
    void Add(Joystick& joystick);
    void Remove(Joystick& joystick);

    // The enabled joysticks (the window's keys and gamepad steer them too).
    const std::vector<Ref<Joystick>>& joysticks() const { return joysticks_; }

    // Another finger's tap at a reference point, clicked at the next frame's start.
    void Tap(glm::vec2 point) { taps_.push_back(point); }

    void Run(World& world) override;

private:
    void Press(glm::vec2 point);
    void Release(glm::vec2 point);

    Input& input_;
    std::vector<Ref<Button>> buttons_;
    std::vector<Ref<Joystick>> joysticks_;
    Ref<Button> pressedButton_;
    Ref<Joystick> pressedJoystick_;
    std::vector<glm::vec2> taps_;
};
