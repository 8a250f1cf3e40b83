#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

void SphereCollider::SizeFootprint(glm::vec3 scale) {
    shape_.m_radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}
