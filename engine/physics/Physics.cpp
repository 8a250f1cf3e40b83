#include "engine/physics/Physics.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {
// Farther than a figure walks in a physics step: a move this long was a jump.
constexpr float MOST_STEP = 0.5f;
// The exact overlap test counts shapes closer than a few millionths of a metre as touching;
// bounds farther apart than this cannot hold such shapes.
constexpr float BOUNDS_REACH = 1e-3f;

// Whether two exact bounds come within BOUNDS_REACH of each other.
bool Near(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x - BOUNDS_REACH <= b.upperBound.x &&
           b.lowerBound.x - BOUNDS_REACH <= a.upperBound.x &&
           a.lowerBound.y - BOUNDS_REACH <= b.upperBound.y &&
           b.lowerBound.y - BOUNDS_REACH <= a.upperBound.y;
}

// How far around a search the static colliders near a moving one are looked up: a walking
// figure searches their tree again about every ten steps.
constexpr float NEAR_REACH = 1.5f;

// Up to this many moving colliders of a kind, a collider that moved looks at each of them in
// turn, which costs less than a search of their tree; at about twice as many the two cost the
// same, and beyond the list's cost grows with every collider that moved.
constexpr std::size_t FEW_MOVERS = 16;

// Nearer the edge than this, the exact test decides; farther in or out the answer is plain.
constexpr float EDGE_MARGIN = 1e-4f;

// Whether a gap between two footprints, less their reach, is plainly an overlap or plainly
// apart; none when it lies within EDGE_MARGIN of touching.
std::optional<bool> PlainAnswer(float gap) {
    if (gap < -EDGE_MARGIN) return true;
    if (gap > EDGE_MARGIN) return false;
    return std::nullopt;
}

// How far a point lies from the segment between two others (from the one, where they are one:
// the edge of a zone shrunk to nothing across).
float SegmentDistance(b2Vec2 point, b2Vec2 from, b2Vec2 to) {
    const b2Vec2 edge = to - from;
    const float length = b2Dot(edge, edge);
    if (length <= 0.0f) return b2Distance(point, from);
    const float along = std::clamp(b2Dot(point - from, edge) / length, 0.0f, 1.0f);
    return b2Distance(point, from + along * edge);
}

// Whether a round footprint plainly meets a polygon: the polygon's edges tell how far the
// circle's middle lies outside them (at most its true distance) or, inside, that it is in; a
// middle outside lies as far from the polygon as from its nearest edge.
std::optional<bool> CircleMeetsPolygon(const b2CircleShape& circle, const b2Transform& round,
                                       const b2PolygonShape& polygon, const b2Transform& placed) {
    const b2Vec2 middle = b2MulT(placed, b2Mul(round, circle.m_p));
    float outside = -std::numeric_limits<float>::max();
    for (int i = 0; i < polygon.m_count; ++i)
        outside = std::max(outside, b2Dot(polygon.m_normals[i], middle - polygon.m_vertices[i]));
    if (outside < -EDGE_MARGIN) return true;  // the middle lies inside
    const float reach = circle.m_radius + polygon.m_radius;
    if (outside - reach > EDGE_MARGIN) return false;
    if (outside <= 0.0f) return std::nullopt;  // the middle on an edge: only the exact test tells
    float nearest = std::numeric_limits<float>::max();
    for (int i = 0; i < polygon.m_count; ++i) {
        const b2Vec2& next = polygon.m_vertices[i + 1 < polygon.m_count ? i + 1 : 0];
        nearest = std::min(nearest, SegmentDistance(middle, polygon.m_vertices[i], next));
    }
    return PlainAnswer(nearest - reach);  // within EDGE_MARGIN of touching, the exact test
}

// b2TestOverlap's answer for two footprints, found without its iterations where the shapes
// plainly overlap or lie apart: the figures are circles and the zones boxes, and most tests
// find a figure well inside a zone.
bool Overlap(const Collider& a, const Collider& b) {
    const b2Shape& first = a.footprint();
    const b2Shape& second = b.footprint();
    std::optional<bool> plain;
    const auto circle = b2Shape::e_circle;
    const auto polygon = b2Shape::e_polygon;
    if (first.GetType() == circle && second.GetType() == polygon)
        plain = CircleMeetsPolygon(static_cast<const b2CircleShape&>(first), a.placement(),
                                   static_cast<const b2PolygonShape&>(second), b.placement());
    else if (first.GetType() == polygon && second.GetType() == circle)
        plain = CircleMeetsPolygon(static_cast<const b2CircleShape&>(second), b.placement(),
                                   static_cast<const b2PolygonShape&>(first), a.placement());
    else if (first.GetType() == circle && second.GetType() == circle) {
        const auto& one = static_cast<const b2CircleShape&>(first);
        const auto& other = static_cast<const b2CircleShape&>(second);
        float apart = b2Distance(b2Mul(a.placement(), one.m_p), b2Mul(b.placement(), other.m_p));
        plain = PlainAnswer(apart - one.m_radius - other.m_radius);
    }
    if (plain) return *plain;
    return b2TestOverlap(&first, 0, &second, 0, a.placement(), b.placement());
}
}  // namespace

// Collects the overlaps of a collider that moved with the colliders the trees offer.
class Physics::OverlapQuery {
public:
    OverlapQuery(Collider& moved, std::vector<Contact>& found) : moved_(moved), found_(found) {}

    void Consider(Collider& other) {
        if (&other.gameObject() == &moved_.gameObject()) return;
        if (!moved_.isTrigger() && !other.isTrigger()) return;
        if (moved_.isStatic() && other.isStatic()) return;
        // Both moved: the older one finds the pair.
        if (other.moved_ && Age(other) < Age(moved_)) return;
        // The trees offer every collider whose widened bounds they keep touch the search: those
        // whose own bounds lie apart are left out before the dearer exact test.
        if (!Near(moved_.bounds(), other.bounds())) return;
        if (!Overlap(moved_, other)) return;
        if (Age(other) < Age(moved_))
            found_.push_back({Ref<Collider>(other), Ref<Collider>(moved_)});
        else
            found_.push_back({Ref<Collider>(moved_), Ref<Collider>(other)});
    }

private:
    Collider& moved_;
    std::vector<Contact>& found_;
};

Physics& Physics::Of(World& world) {
    if (Physics* physics = world.GetSystem<Physics>()) return *physics;
    return world.AddSystem<Physics>(FramePhase::PhysicsStep, world);
}

void Physics::Run(World&) {
    SyncFootprints();
    FindOverlaps();
    TellContacts();
    std::swap(contacts_, overlaps_);
}

void Physics::SyncFootprints() {
    // A character's move brought its own footprint up to date already.
    for (Collider* collider : pending_) {
        collider->listed_ = false;
        if (collider->pending_) Sync(*collider);
    }
    pending_.clear();
}

void Physics::SyncBlockers() {
    // The triggers stay pending: the step looks at them.
    for (Collider* collider : pending_)
        if (collider->pending_ && !collider->isTrigger()) Sync(*collider);
}

void Physics::Pend(Collider& collider) {
    collider.pending_ = true;
    if (collider.listed_) return;
    collider.listed_ = true;
    pending_.push_back(&collider);
}

void Physics::Sync(Collider& collider) {
    collider.pending_ = false;
    b2Vec2 was = collider.placement().p;
    bool changed = collider.UpdateFootprint();
    if (collider.proxyId_ < 0) return;
    if (collider.proxyTree_ != &TreeFor(collider)) {  // it turned trigger, blocker or static
        Uproot(collider);
        Insert(collider);
    } else {
        if (!changed) return;
        // With a step, the tree widens the bounds it keeps ahead of a walking figure, so that
        // the figure's next steps still fit them. A jump (the game putting it elsewhere) widens
        // nothing: such bounds would stand in every query until the collider moved again.
        b2Vec2 step = collider.placement().p - was;
        if (step.LengthSquared() > MOST_STEP * MOST_STEP) step.SetZero();
        collider.proxyTree_->MoveProxy(collider.proxyId_, collider.bounds(), step);
        if (collider.isStatic()) ++staticChanges_;
    }
    MarkMoved(collider);
}

void Physics::SyncIfChanged(Collider& collider) {
    // An enabled collider hears of every change, so one that heard of none is as it was.
    if (collider.pending_ || !collider.physics_) Sync(collider);
}

void Physics::MarkMoved(Collider& collider) {
    if (collider.moved_) return;
    collider.moved_ = true;
    moved_.push_back(&collider);
}

void Physics::FindBlockers(const b2AABB& area, Collider& asker,
                           std::vector<Collider*>& found) const {
    found.clear();
    auto keep = [&](const b2DynamicTree& tree, int proxy) {
        auto* collider = static_cast<Collider*>(tree.GetUserData(proxy));
        // One that turned trigger waits in its old tree for the next step.
        if (!collider->isTrigger() && &collider->gameObject() != &asker.gameObject())
            found.push_back(collider);
    };
    SearchStill(blockers_, area, asker.nearBlockers_, keep);
    SearchMoving(blockers_, area, keep);
}

template <typename Visit>
void Physics::SearchMoving(const Trees& trees, const b2AABB& area, Visit& visit) const {
    struct Each {
        const b2DynamicTree& tree;
        Visit& visit;
        bool QueryCallback(int proxy) {
            visit(tree, proxy);
            return true;
        }
    } each{trees.moving, visit};
    trees.moving.Query(&each, area);
}

template <typename Visit>
void Physics::SearchStill(const Trees& trees, const b2AABB& area, StaticNeighbours& near,
                          Visit& visit) const {
    const b2DynamicTree& still = trees.still;
    if (near.seenChanges != staticChanges_ || !near.reach.Contains(area)) {
        near.seenChanges = staticChanges_;
        near.reach.lowerBound = area.lowerBound - b2Vec2(NEAR_REACH, NEAR_REACH);
        near.reach.upperBound = area.upperBound + b2Vec2(NEAR_REACH, NEAR_REACH);
        near.proxies.clear();
        struct Collect {
            std::vector<int>& proxies;
            bool QueryCallback(int proxy) {
                proxies.push_back(proxy);
                return true;
            }
        } collect{near.proxies};
        still.Query(&collect, near.reach);
    }
    // The tree's own test, so that the same colliders come, in the same order.
    for (int proxy : near.proxies)
        if (b2TestOverlap(still.GetFatAABB(proxy), area)) visit(still, proxy);
}

b2DynamicTree& Physics::TreeFor(const Collider& collider) {
    Trees& trees = collider.isTrigger() ? triggers_ : blockers_;
    return collider.isStatic() ? trees.still : trees.moving;
}

void Physics::Insert(Collider& collider) {
    collider.proxyTree_ = &TreeFor(collider);
    collider.proxyId_ = collider.proxyTree_->CreateProxy(collider.bounds(), &collider);
    for (Trees* trees : {&triggers_, &blockers_})
        if (collider.proxyTree_ == &trees->moving) trees->movers.push_back(&collider);
    ++staticChanges_;  // whether it is static or not: comings and goings are rare
}

void Physics::Uproot(Collider& collider) {
    collider.proxyTree_->DestroyProxy(collider.proxyId_);
    for (Trees* trees : {&triggers_, &blockers_})
        if (collider.proxyTree_ == &trees->moving) std::erase(trees->movers, &collider);
    ++staticChanges_;
}

void Physics::Add(Collider& collider) {
    collider.physics_ = this;
    collider.transform().AddFollower(collider);
    collider.UpdateFootprint();
    Insert(collider);
    MarkMoved(collider);
    auto place = std::lower_bound(colliders_.begin(), colliders_.end(), &collider,
                                  [](Collider* a, Collider* b) { return Age(*a) < Age(*b); });
    colliders_.insert(place, &collider);
    ++changeCount_;
}

void Physics::Remove(Collider& collider) {
    if (collider.proxyId_ < 0) return;
    Uproot(collider);
    collider.proxyId_ = -1;
    collider.proxyTree_ = nullptr;
    collider.physics_ = nullptr;
    collider.transform().RemoveFollower(collider);
    if (collider.listed_) std::erase(pending_, &collider);
    collider.listed_ = false;
    collider.pending_ = false;
    std::erase(colliders_, &collider);
    if (collider.moved_) std::erase(moved_, &collider);
    collider.moved_ = false;
    ++changeCount_;
}

void Physics::Forget(Collider& dying) {
    assert(!telling_ && "a collider is destroyed only at the end of a frame");
    leftBehind_.clear();
    std::erase_if(contacts_, [&](const Contact& contact) {
        if (contact.first.get() == &dying)
            leftBehind_.push_back(contact.second);
        else if (contact.second.get() == &dying)
            leftBehind_.push_back(contact.first);
        else
            return false;
        return true;
    });
    for (const Ref<Collider>& survivor : leftBehind_)
        if (Collider* other = survivor.get())
            Tell(other->gameObject(), dying, &Component::OnTriggerExit, "OnTriggerExit");
}

void Physics::FindOverlaps() {
    overlaps_.clear();
    // A pair that both stayed as they were still overlaps as it did; a disabled side is out.
    for (const Contact& contact : contacts_) {
        Collider* first = contact.first.get();
        Collider* second = contact.second.get();
        if (first && second && first->proxyId_ >= 0 && second->proxyId_ >= 0 && !first->moved_ &&
            !second->moved_)
            overlaps_.push_back(contact);
    }
    for (Collider* moved : moved_) FindOverlapsOf(*moved);
    for (Collider* moved : moved_) moved->moved_ = false;
    moved_.clear();
    std::sort(overlaps_.begin(), overlaps_.end(), Before);
}

void Physics::FindOverlapsOf(Collider& moved) {
    OverlapQuery query(moved, overlaps_);
    auto consider = [&query](const b2DynamicTree& tree, int proxy) {
        query.Consider(*static_cast<Collider*>(tree.GetUserData(proxy)));
    };
    // The pairs are sorted once found, so a few moving colliders are looked at in their list's
    // order, each with the test their tree would make; many, through their tree.
    auto search = [&](const Trees& trees, StaticNeighbours& near) {
        if (!moved.isStatic()) SearchStill(trees, moved.bounds(), near, consider);
        if (trees.movers.size() > FEW_MOVERS) {
            SearchMoving(trees, moved.bounds(), consider);
            return;
        }
        for (Collider* mover : trees.movers)
            if (b2TestOverlap(trees.moving.GetFatAABB(mover->proxyId_), moved.bounds()))
                query.Consider(*mover);
    };
    // A pair needs a trigger: a blocker looks among the triggers alone. Two static colliders
    // never pair.
    search(triggers_, moved.nearTriggers_);
    if (moved.isTrigger()) search(blockers_, moved.nearBlockers_);
}

void Physics::TellContacts() {
    telling_ = true;
    std::size_t was = 0;
    std::size_t now = 0;
    while (was < contacts_.size() || now < overlaps_.size()) {
        if (now == overlaps_.size() ||
            (was < contacts_.size() && Before(contacts_[was], overlaps_[now]))) {
            Tell(contacts_[was++], &Component::OnTriggerExit, "OnTriggerExit");
        } else if (was == contacts_.size() || Before(overlaps_[now], contacts_[was])) {
            Tell(overlaps_[now], &Component::OnTriggerEnter, "OnTriggerEnter");
            Tell(overlaps_[now++], &Component::OnTriggerStay, "OnTriggerStay");
        } else {
            Tell(overlaps_[now++], &Component::OnTriggerStay, "OnTriggerStay");
            ++was;
        }
    }
    telling_ = false;
}

void Physics::Tell(const Contact& contact, Callback callback, const char* name) {
    // Looked up again before each side: nothing here may outlive its object.
    if (Collider* first = contact.first.get())
        if (Collider* second = contact.second.get())
            Tell(first->gameObject(), *second, callback, name);
    if (Collider* second = contact.second.get())
        if (Collider* first = contact.first.get())
            Tell(second->gameObject(), *first, callback, name);
}

void Physics::Tell(GameObject& target, Collider& other, Callback callback, const char* name) {
    // Indexed, and only the components there now: a callback may add components.
    const auto& components = target.components();
    std::size_t count = components.size();
    bool stay = callback == &Component::OnTriggerStay;
    if (stay && !target.hearsTriggerStay()) return;
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components[i];
        if (stay && !component.overridesTriggerStay()) continue;
        world_.Invoke(component, name, [&] { (component.*callback)(other); });
    }
}

bool Physics::Before(const Contact& a, const Contact& b) {
    auto key = [](const Contact& contact) {
        return std::pair(contact.first.handle().generation, contact.second.handle().generation);
    };
    return key(a) < key(b);
}

std::uint32_t Physics::Age(const Collider& collider) { return collider.handle().generation; }
