/*
 * Turns a press and the drags after it into a steering value, and keeps the keys' value apart so
 * that neither overwrites the other. Enabling enters the pointer routing; disabling leaves it and
 * clears both values.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UiPointerRouter.h"

void Joystick::Press(glm::vec2 point) {
    pressed_ = true;
    pressPosition_ = point;
    value_ = glm::vec2(0.0f);
}

void Joystick::Drag(glm::vec2 point) {
    if (!pressed_) return;
    // A radius below a pixel would divide by nothing and steer the farmer with NaN.
    glm::vec2 deflection = (point - pressPosition_) / std::max(radius, 1.0f);
    float length = glm::length(deflection);
    // Shortens without turning: with radius 150, a drag of 75 right and 150 up gives (0.5, -1),
    // which becomes about (0.45, -0.89).
    if (length > 1.0f) deflection /= length;
    value_ = glm::vec2(deflection.x, -deflection.y);  // screen y grows downwards
}

void Joystick::SetKeys(glm::vec2 value) {
    float length = glm::length(value);
    // Short values pass unchanged, which also keeps a zero vector from being divided by its
    // length.
    keys_ = length > 1.0f ? value / length : value;
}

void Joystick::Release() {
    pressed_ = false;
    value_ = glm::vec2(0.0f);
}

void Joystick::OnEnable() {
    UiElement::OnEnable();
    UiPointerRouter::Of(world()).Add(*this);
}

void Joystick::OnDisable() {
    UiElement::OnDisable();
    // Without this, a joystick disabled while held would still report its last value.
    Release();
    keys_ = glm::vec2(0.0f);
    UiPointerRouter::Of(world()).Remove(*this);
}
