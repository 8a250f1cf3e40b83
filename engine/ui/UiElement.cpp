/*
 * Works out the rectangle as shown from the object's world scale, tests points against it, and
 * keeps the element in the world's draw list while enabled. The absolute scale is used, so a
 * mirrored object still has a positive size.
 */
#include "engine/ui/UiElement.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"

glm::vec2 UiElement::shownSize() const {
    glm::vec3 scale = transform().lossyScale();
    return size * glm::abs(glm::vec2(scale.x, scale.y));
}

glm::vec2 UiElement::shownPosition() const {
    if (!pivot) return position;
    glm::vec3 scale = transform().lossyScale();
    // With the pivot at x 540, the position at 740 and a scale of 0.5, the centre shows at 640; at
    // scale 0 it falls on the pivot.
    return *pivot + (position - *pivot) * glm::abs(glm::vec2(scale.x, scale.y));
}

bool UiElement::Contains(glm::vec2 point) const {
    glm::vec2 half = shownSize() * 0.5f;
    glm::vec2 offset = glm::abs(point - shownPosition());
    // A rectangle shrunk to nothing covers no point, not even its centre.
    return half.x > 0.0f && half.y > 0.0f && offset.x <= half.x && offset.y <= half.y;
}

void UiElement::OnEnable() { DrawList::Of(world()).Add(*this); }

void UiElement::OnDisable() { DrawList::Of(world()).Remove(*this); }
