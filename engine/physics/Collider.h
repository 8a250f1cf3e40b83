// The outline of an object on the farm's ground plane: what a trigger zone reports contacts for
// and what blocks the character controller. Subclasses give the shape; Physics finds the overlaps.
// The farm is flat, so a collider is its footprint on the ground (x, z); height plays no part.
#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/StaticNeighbours.h"

class Physics;
class b2CircleShape;
class b2DynamicTree;

// The shape is set through setters, as is the object's placement, so that the physics step
// hears of every change and looks again only at the colliders that changed.
class Collider : public Component {
public:
    // A trigger reports contacts and blocks nothing; any other collider blocks the controller.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // A collider of the scenery that stays where it was built (a station's zone, a wall). Two
    // static colliders never pair, so zones that overlap each other cost nothing per step; a
    // static collider still pairs with every one that is not, also after it moved.
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool standing);
    // Offset of the shape from the object's origin, in the object's own axes and scale.
    const glm::vec3& center() const { return center_; }
    void SetCenter(glm::vec3 offset) { Reshape(center_, offset); }

    // The footprint on the ground, world x and z as Box2D's x and y, local to placement().
    // Current as of the last physics step or character move.
    virtual const b2Shape& footprint() const = 0;
    const b2Transform& placement() const { return placement_; }
    // The footprint's exact bounds, as of the same moment.
    const b2AABB& bounds() const { return bounds_; }
    // Recomputes the footprint and its placement from the object's world position, turn about
    // the vertical axis and scale; false when the footprint on the ground, its size and the
    // trigger flag are as they were the last time (a parent set back where it was, or a round
    // footprint turned about its middle, say).
    bool UpdateFootprint();
    // Grows each time UpdateFootprint finds a change, so a user of the footprint (the
    // navigation mesh) can tell it is as it was without comparing it.
    std::uint64_t footprintChanges() const { return footprintChanges_; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;
    void OnTransformChanged() final { Reshaped(); }

protected:
    Collider() = default;
    // Sets a field of the shape; a change makes the next physics step look at the footprint.
    template <typename T>
    void Reshape(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Reshaped();
    }
    void Reshaped();
    // Sizes the footprint from the object's world scale (each axis as a positive number);
    // true when its size changed.
    virtual bool SizeFootprint(glm::vec3 scale) = 0;
    // Gives a round footprint its radius; true when that changed it.
    static bool SizeCircle(b2CircleShape& shape, float radius);
    // A round footprint centred on its placement: turning it changes nothing on the ground.
    bool TurnsIntoItself() const;

private:
    friend class Physics;
    bool isTrigger_ = false;
    bool isStatic_ = false;
    glm::vec3 center_{0.0f};
    b2Transform placement_{b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
    b2AABB bounds_{b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)};
    Physics* physics_ = nullptr;          // while enabled
    int proxyId_ = -1;                    // in the broad-phase tree while enabled
    b2DynamicTree* proxyTree_ = nullptr;  // which of the physics' trees holds it
    // The static triggers and blockers near it, as its last searches for contacts found them.
    StaticNeighbours nearTriggers_;
    StaticNeighbours nearBlockers_;
    bool moved_ = false;    // since the last search for overlaps: its contacts must be found anew
    bool pending_ = false;  // changed since its footprint was last brought up to date
    bool listed_ = false;   // in the physics' list of colliders to look at
    // What the footprint was last made from.
    glm::vec3 seenPosition_{0.0f};
    glm::quat seenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 seenScale_{0.0f};
    glm::vec3 seenCenter_{0.0f};
    bool seenTrigger_ = false;
    bool seen_ = false;
    std::uint64_t footprintChanges_ = 0;
};
