// Walks a figure over the farm: an upright capsule whose `Move` slides along blocking colliders
// and never ends inside one. It is also a collider, so a figure standing in a trigger zone is in
// contact with it; leave its isTrigger off.
#pragma once

#include <box2d/b2_circle_shape.h>

#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

class Physics;

class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float length) { Reshape(radius_, length); }
    // Full height, end cap to end cap; upright, so it does not change the footprint.
    float height = 2.0f;

    // Moves the object by `motion` at once. On the ground the move stops at blocking colliders
    // and keeps the part of it along them, so walking into a wall slides and walking into a
    // corner stops. The vertical part is applied as it is: the farm is flat and nothing falls.
    void Move(glm::vec3 motion);

    const b2Shape& footprint() const override { return shape_; }

protected:
    bool SizeFootprint(glm::vec3 scale) override;

private:
    // The nearest free spot to `spot`, or none when the blockers around it leave no room.
    std::optional<b2Vec2> Clear(b2Vec2 spot, Physics& physics);
    // Pushes `spot` out of every blocker it overlaps; false when it overlapped none.
    bool PushOut(b2Vec2& spot, Physics& physics);

    float radius_ = 0.5f;
    b2CircleShape shape_;
    std::vector<Collider*> blockers_;
};
