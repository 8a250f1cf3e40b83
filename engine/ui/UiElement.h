// The common part of every UI element: the rectangle it covers on the screen. UI works in
// pixels of a reference screen of 1080 x 1920 (portrait), origin at the top left, y down; the
// window scales that to its real size. `position` is the rectangle's centre, absolute (not
// relative to a parent element). The object's world scale shrinks or grows the rectangle about
// its centre, so a dialog scaled to zero neither shows nor takes the pointer; an element given a
// `pivot` (a dialog's centre) also moves towards it with that scale, so a dialog's parts grow as
// one panel. An element is shown and takes input only while its object is active and the element
// enabled.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

class UiElement : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

    glm::vec2 position{0.0f};  // centre
    glm::vec2 size{0.0f};      // width, height
    // The point the object's scale shrinks the element towards; none: its own centre.
    std::optional<glm::vec2> pivot;

    // The size as shown: `size` times the object's world scale (x, y).
    glm::vec2 shownSize() const;
    // The centre as shown: `position`, moved towards `pivot` by the object's world scale.
    glm::vec2 shownPosition() const;
    // Whether the point lies inside the shown rectangle (edges included).
    bool Contains(glm::vec2 point) const;

    // Enter and leave the world's draw list; elements that override these call them too.
    void OnEnable() override;
    void OnDisable() override;
};
