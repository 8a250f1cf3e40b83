// A box-shaped collider: a fence, a building, a station's trigger zone. On the ground it is the
// rectangle of its x and z size, turned with the object.
#pragma once

#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    // Edge lengths in the object's own axes, before its scale.
    const glm::vec3& size() const { return size_; }
    void SetSize(glm::vec3 edges) { Reshape(size_, edges); }

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    glm::vec3 size_{1.0f};
    b2PolygonShape shape_;
    glm::vec2 halfSize_{-1.0f};  // what shape_ was made for; none yet
};
