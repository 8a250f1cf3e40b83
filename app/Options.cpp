#include "app/Options.h"

#include <cmath>

std::string Options::Check() const {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) return "--seconds must be 0 or more";
    if (!(frameTime > 0.0f && frameTime <= 1.0f))
        return "--frame-time must be above 0 and at most 1";
    return {};
}
