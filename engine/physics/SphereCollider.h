// A ball-shaped collider; on the ground it is a circle of its radius, grown by the object's
// largest scale.
#pragma once

#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    b2CircleShape shape_;
};
