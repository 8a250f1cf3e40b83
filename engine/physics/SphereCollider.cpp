/*
 * Sizes the ground circle: radius -0.5 at scale (1, 3, 2) asks for 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

bool SphereCollider::SizeFootprint(glm::vec3 scale) {
    return SizeCircle(shape_, std::abs(radius_) * std::max({scale.x, scale.y, scale.z}));
}
