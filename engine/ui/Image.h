// A picture or plain tinted rectangle on the screen, optionally filled only in part (a bar that
// fills from the left).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/UiElement.h"

class Image : public UiElement {
public:
    glm::vec4 color{1.0f};    // tint: red, green, blue, alpha, each 0 to 1
    float fillAmount = 1.0f;  // the part shown, 0 to 1; values outside show as the nearer end
    std::string sprite;       // the picture's name; empty for a plain rectangle
    // Set while a dialog shows on this panel: the joystick is not drawn then.
    bool modal = false;
};
