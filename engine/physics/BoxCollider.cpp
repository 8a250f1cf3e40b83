#include "engine/physics/BoxCollider.h"

#include <cmath>

bool BoxCollider::SizeFootprint(glm::vec3 scale) {
    glm::vec2 halfSize(0.5f * std::abs(size_.x) * scale.x, 0.5f * std::abs(size_.z) * scale.z);
    if (halfSize == halfSize_) return false;  // the usual case
    halfSize_ = halfSize;
    shape_.SetAsBox(halfSize.x, halfSize.y);
    // Box2D pads polygons with a thin skin for its solver; trigger zones want the exact edges.
    shape_.m_radius = 0.0f;
    return true;
}
