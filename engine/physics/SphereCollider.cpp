#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

bool SphereCollider::SizeFootprint(glm::vec3 scale) {
    float footprintRadius = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
    if (footprintRadius == shape_.m_radius) return false;
    shape_.m_radius = footprintRadius;
    return true;
}
