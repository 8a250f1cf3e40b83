/*
 * Computes the filled part of the bar; 30 between 20 and 40 gives 0.5.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // Written as a negated test so that a NaN range gives 0 as well as an empty or reversed one.
    if (!(range > 0.0f)) return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}
