// A button that the player presses: a click is the pointer going down inside it and coming up
// inside it again. Code can press it with `Click()`. Listeners run in the order added; one that
// throws is logged as one error line.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/UiElement.h"

class Button : public UiElement {
public:
    Event<> onClick;

    // Raises `onClick` now, as a press by the player would.
    void Click();

    void OnEnable() override;
    void OnDisable() override;
};
