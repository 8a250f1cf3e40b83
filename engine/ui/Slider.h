// A bar that shows a value between a minimum and a maximum (the loading bar).
#pragma once

#include "engine/ui/UiElement.h"

class Slider : public UiElement {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;

    // The part of the bar filled, 0 to 1: the value's place between minimum and maximum,
    // clamped; 0 when the range is empty.
    float normalizedValue() const;
};
