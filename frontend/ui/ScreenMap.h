// How the UI's 1080 x 1920 reference screen sits in the window: scaled evenly to fit and
// centred, so a portrait window shows it whole and a wider one adds room at the sides.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/ui/UiElement.h"

struct ScreenMap {
    glm::vec2 size{UiElement::REFERENCE_WIDTH, UiElement::REFERENCE_HEIGHT};  // window pixels
    float scale = 1.0f;
    glm::vec2 offset{0.0f};

    static ScreenMap Of(glm::vec2 pixels) {
        ScreenMap map;
        map.size = pixels;
        map.scale =
            std::min(pixels.x / UiElement::REFERENCE_WIDTH, pixels.y / UiElement::REFERENCE_HEIGHT);
        glm::vec2 shown =
            glm::vec2(UiElement::REFERENCE_WIDTH, UiElement::REFERENCE_HEIGHT) * map.scale;
        map.offset = (pixels - shown) * 0.5f;
        return map;
    }
    glm::vec2 ToPixels(glm::vec2 reference) const { return offset + reference * scale; }
    glm::vec2 ToReference(glm::vec2 pixels) const { return (pixels - offset) / scale; }
};
