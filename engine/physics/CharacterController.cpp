#include "engine/physics/CharacterController.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

// Room left between the controller and a wall it was pushed out of.
constexpr float SKIN = 1e-3f;
// A move goes in pieces of at most half the radius, so it cannot pass through a thin wall.
constexpr float MIN_PIECE = 0.01f;
constexpr int MAX_PIECES = 1000;
// Pushes out of one blocker may push into another; this many rounds settle any corner.
constexpr int MAX_ROUNDS = 4;

struct Penetration {
    b2Vec2 normal;     // from the blocker towards the controller
    float separation;  // negative while they overlap
};

// How far a circle at `spot` overlaps the blocker, from Box2D's contact manifolds.
std::optional<Penetration> Overlap(const Collider& blocker, const b2CircleShape& circle,
                                   b2Vec2 spot) {
    b2Transform at(spot, b2Rot(0.0f));
    b2Manifold manifold;
    const b2Shape& shape = blocker.footprint();
    if (shape.GetType() == b2Shape::e_polygon)
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(&shape),
                                  blocker.placement(), &circle, at);
    else
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(&shape), blocker.placement(),
                         &circle, at);
    if (manifold.pointCount == 0) return std::nullopt;
    b2WorldManifold world;
    world.Initialize(&manifold, blocker.placement(), shape.m_radius, at, circle.m_radius);
    if (world.separations[0] >= 0.0f) return std::nullopt;
    return Penetration{world.normal, world.separations[0]};
}

}  // namespace

bool CharacterController::SizeFootprint(glm::vec3 scale) {
    return SizeCircle(shape_, std::abs(radius_) * std::max(scale.x, scale.z));
}

void CharacterController::Move(glm::vec3 motion) {
    b2Vec2 ground(motion.x, motion.z);
    float length = ground.Length();
    if (!std::isfinite(length) || !std::isfinite(motion.y)) return;
    Physics& physics = Physics::Of(world());
    physics.SyncBlockers();
    physics.SyncIfChanged(*this);  // also when it is disabled, and so out of the tree

    const b2Vec2 start = placement().p;
    float pieceLength = std::max(0.5f * shape_.m_radius, MIN_PIECE);
    int pieces = std::clamp(static_cast<int>(std::ceil(length / pieceLength)), 1, MAX_PIECES);
    b2Vec2 piece = (1.0f / static_cast<float>(pieces)) * ground;
    b2Vec2 spot = start;
    for (int i = 0; i < pieces; ++i) {
        std::optional<b2Vec2> next = Clear(spot + piece, physics);
        if (!next) break;
        spot = *next;
    }
    transform().SetPosition(transform().position() +
                            glm::vec3(spot.x - start.x, motion.y, spot.y - start.y));
    physics.Sync(*this);
}

std::optional<b2Vec2> CharacterController::Clear(b2Vec2 spot, Physics& physics) {
    for (int round = 0; round < MAX_ROUNDS; ++round)
        if (!PushOut(spot, physics)) return spot;
    return std::nullopt;
}

bool CharacterController::PushOut(b2Vec2& spot, Physics& physics) {
    b2Vec2 reach(shape_.m_radius, shape_.m_radius);
    b2AABB area;
    area.lowerBound = spot - reach;
    area.upperBound = spot + reach;
    physics.FindBlockers(area, *this, blockers_);
    bool pushed = false;
    for (const Collider* blocker : blockers_) {
        if (auto overlap = Overlap(*blocker, shape_, spot)) {
            spot += (SKIN - overlap->separation) * overlap->normal;
            pushed = true;
        }
    }
    return pushed;
}
