#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

void CapsuleCollider::SizeFootprint(glm::vec3 scale) {
    shape_.m_radius = std::abs(radius) * std::max(scale.x, scale.z);
}
