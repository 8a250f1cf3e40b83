#include "app/Options.h"

#include <cmath>

std::string Options::Check() const {
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) return "--seconds must be 0 or more";
    if (!(frameTime > 0.0f && frameTime <= 1.0f))
        return "--frame-time must be above 0 and at most 1";
    if (std::ceil(static_cast<double>(seconds) / frameTime) > static_cast<double>(MAX_FRAMES))
        return "--seconds and --frame-time make more than " + std::to_string(MAX_FRAMES) +
               " frames; play fewer seconds or longer frames";
    return {};
}

long Options::Frames() const {
    return static_cast<long>(std::ceil(static_cast<double>(seconds) / frameTime));
}
