// A capsule standing upright along the object's vertical axis (a figure, a post); on the ground
// it is a circle of its radius, grown by the larger of the object's x and z scale.
#pragma once

#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float length) { Reshape(radius_, length); }
    // Full height, end cap to end cap; upright, so it does not change the footprint.
    float height = 2.0f;

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    float radius_ = 0.5f;
    b2CircleShape shape_;
};
