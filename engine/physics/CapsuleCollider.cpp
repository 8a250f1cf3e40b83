/*
 * Sizes the capsule's ground circle for Collider::UpdateFootprint.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

bool CapsuleCollider::SizeFootprint(glm::vec3 scale) {
    // Radius -0.5 at scale (2, 9, 3) gives 1.5.
    return SizeCircle(shape_, std::abs(radius_) * std::max(scale.x, scale.z));
}
