// A text label on the screen, drawn centred in its rectangle.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/UiElement.h"

class Text : public UiElement {
public:
    std::string text;
    glm::vec4 color{1.0f};  // red, green, blue, alpha, each 0 to 1
    // A text that stands in the farm (a price sign, a station's level): drawn at its object's
    // world position, facing the camera, `size` pixels tall at the reference screen's scale;
    // `position` is then unused.
    bool inWorld = false;
};
