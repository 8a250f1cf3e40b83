#include "engine/physics/Collider.h"

#include <box2d/b2_circle_shape.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

// The object's turn about the vertical axis, read from where its own x axis points on the
// ground (or its z axis, when x stands upright).
b2Rot GroundRotation(const glm::quat& rotation) {
    glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    float length = std::sqrt(right.x * right.x + right.z * right.z);
    b2Rot turn;
    if (length > 1e-6f) {
        turn.c = right.x / length;
        turn.s = right.z / length;
        return turn;
    }
    glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    turn.c = forward.z / length;
    turn.s = -forward.x / length;
    return turn;
}

}  // namespace

bool Collider::UpdateFootprint() {
    auto [position, rotation, scale] = transform().placement();
    bool resized = SizeFootprint(glm::abs(scale));
    if (seen_ && !resized && position == seenPosition_ && rotation == seenRotation_ &&
        scale == seenScale_ && center_ == seenCenter_ && isTrigger_ == seenTrigger_)
        return false;
    bool same = seen_ && !resized && isTrigger_ == seenTrigger_;
    seen_ = true;
    seenPosition_ = position;
    seenRotation_ = rotation;
    seenScale_ = scale;
    seenCenter_ = center_;
    seenTrigger_ = isTrigger_;
    glm::vec3 middle = position + rotation * (scale * center_);
    b2Rot turn = GroundRotation(rotation);
    same = same && placement_.p == b2Vec2(middle.x, middle.z) &&
           ((placement_.q.c == turn.c && placement_.q.s == turn.s) || TurnsIntoItself());
    placement_.p.Set(middle.x, middle.z);
    placement_.q = turn;
    // A figure turning where it stands keeps its round footprint: its contacts, its place in
    // the trees and the mesh stay as they are.
    if (same) return false;
    footprint().ComputeAABB(&bounds_, placement_, 0);
    ++footprintChanges_;
    return true;
}

bool Collider::TurnsIntoItself() const {
    const b2Shape& shape = footprint();
    if (shape.GetType() != b2Shape::e_circle) return false;
    const b2Vec2& middle = static_cast<const b2CircleShape&>(shape).m_p;
    return middle.x == 0.0f && middle.y == 0.0f;
}

bool Collider::SizeCircle(b2CircleShape& shape, float radius) {
    if (radius == shape.m_radius) return false;
    shape.m_radius = radius;
    return true;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Reshaped();
    // It joins or leaves the blockers, as if a blocker were switched on or off.
    if (physics_) ++physics_->changeCount_;
}

void Collider::SetStatic(bool standing) {
    if (standing == isStatic_) return;
    isStatic_ = standing;
    // The next sync moves it to the other kind's tree, and the step finds its pairs anew.
    Reshaped();
}

void Collider::Reshaped() {
    if (physics_) physics_->Pend(*this);
}

void Collider::OnEnable() { Physics::Of(world()).Add(*this); }

void Collider::OnDisable() {
    if (Physics* physics = world().GetSystem<Physics>()) physics->Remove(*this);
}

void Collider::OnDestroy() {
    if (Physics* physics = world().GetSystem<Physics>()) physics->Forget(*this);
}
