// A ball-shaped collider; on the ground it is a circle of its radius, grown by the object's
// largest scale.
#pragma once

#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float length) { Reshape(radius_, length); }

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    float radius_ = 0.5f;
    b2CircleShape shape_;
};
