// The on-screen joystick that steers the farmer. A press inside its rectangle sets the stick's
// centre there; dragging away from it gives the horizontal and vertical values, the offset
// divided by `radius` and held to a length of at most 1 (right and up positive). Releasing the
// pointer, or the joystick going inactive, returns both to 0. Keys or a gamepad stick may steer
// it too (`SetKeys`) while no finger holds it.
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/UiElement.h"

class Joystick : public UiElement {
public:
    float radius = 150.0f;  // pixels of drag for a full deflection

    float Horizontal() const { return pressed_ ? value_.x : keys_.x; }
    float Vertical() const { return pressed_ ? value_.y : keys_.y; }
    // For drawing: whether it is held, and where the press set its centre.
    bool pressed() const { return pressed_; }
    glm::vec2 pressPosition() const { return pressPosition_; }

    // Driven by the pointer routing.
    void Press(glm::vec2 point);
    void Drag(glm::vec2 point);
    void Release();
    // The values that keys or a gamepad stick give (right and up positive, held to a length
    // of at most 1); they steer while the pointer does not hold the joystick.
    void SetKeys(glm::vec2 value);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 value_{0.0f};
    glm::vec2 keys_{0.0f};
};
