// A box-shaped collider: a fence, a building, a station's trigger zone. On the ground it is the
// rectangle of its x and z size, turned with the object.
#pragma once

#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    // Edge lengths in the object's own axes, before its scale.
    glm::vec3 size{1.0f};

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    b2PolygonShape shape_;
    glm::vec2 halfSize_{-1.0f};  // what shape_ was made for; none yet
};
