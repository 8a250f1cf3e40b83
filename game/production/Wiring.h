// The check of a component's wiring, made once when its object wakes: the first reference or
// name that is missing or wrong is one error line naming the object, the component and the
// field, and the component stays inert (does nothing) instead of failing later in play.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

class Wiring {
public:
    explicit Wiring(const Component& component) : component_(component) {}

    // Records a fault of `field` unless `holds`; only the first fault is written.
    Wiring& Require(bool holds, std::string_view field, std::string_view what);
    // No fault was found.
    bool ok() const { return ok_; }

private:
    const Component& component_;
    bool ok_ = true;
};
