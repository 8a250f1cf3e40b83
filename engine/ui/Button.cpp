/*
 * Runs the click listeners through the world's `Invoke`, and enters the pointer routing while
 * enabled, so that presses can reach the button; the base class calls handle drawing.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"
#include "engine/ui/UiPointerRouter.h"

void Button::Click() {
    world().Invoke(*this, "onClick", [this] { onClick.Invoke(); });
}

void Button::OnEnable() {
    UiElement::OnEnable();
    UiPointerRouter::Of(world()).Add(*this);
}

void Button::OnDisable() {
    UiElement::OnDisable();
    UiPointerRouter::Of(world()).Remove(*this);
}
