// The farm's collision on the ground plane. Keeps every enabled collider in a broad-phase tree
// (triggers and blockers, static or not, in trees of their own); after each physics step's
// FixedUpdate it finds the overlaps of trigger zones and tells every component of both objects when
// a contact begins, lasts and ends; and it answers the character controller's question of what
// blocks it. Only colliders that moved, turned, changed size or were enabled since the last step
// are looked up again (they tell the physics when they change); a pair of colliders that both
// stayed as they were keeps its contact, or its lack of one, so that resting colliders cost nothing
// per step. A collider that moves keeps the static colliders around it and searches their tree
// again only when it leaves their reach or one of them changed.
//
// Contact rules:
// - a pair counts when at least one of its colliders is a trigger, at most one is static, both
//   are enabled on active objects, and they sit on different objects;
// - on the first step of an overlap both objects hear `OnTriggerEnter`, then `OnTriggerStay`;
//   `OnTriggerStay` follows on every further step of it, so a zone that works "on every step
//   while a collider stays" also works on the step the collider walks in;
// - `OnTriggerExit` comes on the first step after the overlap ends or one collider was disabled
//   or its object deactivated; a destroyed collider's contacts end at its destruction, and the
//   side that lives on hears the exit;
// - contacts are told pair by pair in the creation order of their colliders, the older
//   collider's object first; each side receives the other side's collider.
#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/physics/StaticNeighbours.h"

class Collider;
class Component;
class GameObject;

class Physics : public FrameSystem {
public:
    explicit Physics(World& world) : world_(world) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The world's physics, added at its first use.
    static Physics& Of(World& world);

    // One physics step: brings the footprints up to date and tells the contacts.
    void Run(World& world) override;

    // Brings the footprint of every enabled collider that changed, or whose object or a parent
    // moved, up to date.
    void SyncFootprints();
    // The same for the blocking (non-trigger) colliders alone: what FindBlockers needs. Trigger
    // zones wait for the next step, which is when their contacts count.
    void SyncBlockers();
    // Brings one collider's footprint up to date.
    void Sync(Collider& collider);
    // The same, skipped for an enabled collider that did not change since its last sync.
    void SyncIfChanged(Collider& collider);
    // Fills `found` with the enabled blocking (non-trigger) colliders whose bounds touch `area`,
    // leaving out those on the asker's object; the static ones first, each kind in its tree's
    // order. Keeps the static blockers near the asker for its next questions.
    void FindBlockers(const b2AABB& area, Collider& asker, std::vector<Collider*>& found) const;

    // The enabled colliders on active objects, in creation order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Grows each time a collider joins or leaves colliders() or turns trigger or blocker, so a
    // user of that list (the navigation mesh) sees a change without walking it every frame.
    std::uint64_t changeCount() const { return changeCount_; }

private:
    friend class Collider;
    using Callback = void (Component::*)(Collider&);

    // An overlapping pair, the older collider first.
    struct Contact {
        Ref<Collider> first;
        Ref<Collider> second;
    };
    class OverlapQuery;

    void Add(Collider& collider);
    // The collider changed or moved: the next sync looks at it.
    void Pend(Collider& collider);
    // The collider's contacts are to be found anew at the next step.
    void MarkMoved(Collider& collider);
    void Remove(Collider& collider);
    // The collider is being destroyed: its contacts end now.
    void Forget(Collider& dying);

    void FindOverlaps();
    void FindOverlapsOf(Collider& moved);
    void TellContacts();
    void Tell(const Contact& contact, Callback callback, const char* name);
    void Tell(GameObject& target, Collider& other, Callback callback, const char* name);
    static bool Before(const Contact& a, const Contact& b);
    static std::uint32_t Age(const Collider& collider);

    // Triggers and blockers apart: the character controller asks only for blockers, and the
    // farm's long edge walls would otherwise stand in every search among the stations' zones.
    // Within each, static colliders apart from the others: a static one never searches among
    // its own kind, and one that moves keeps its static neighbours between steps.
    // The colliders of the moving tree are also listed, for searches among a few of them whose
    // answers come in no set order.
    struct Trees {
        b2DynamicTree moving;
        b2DynamicTree still;
        std::vector<Collider*> movers;  // those in `moving`, in no set order
    };
    b2DynamicTree& TreeFor(const Collider& collider);
    // Puts the collider's bounds in the tree for what it is now.
    void Insert(Collider& collider);
    // Takes the collider's bounds out of its tree.
    void Uproot(Collider& collider);
    // Calls `visit(tree, proxy)` for each static collider of `trees` whose tree bounds touch
    // `area`, in the tree's order: those from `near`, looked up again when `area` left its reach
    // or a static collider changed.
    template <typename Visit>
    void SearchStill(const Trees& trees, const b2AABB& area, StaticNeighbours& near,
                     Visit& visit) const;
    // The same for the moving colliders of `trees`, in their tree's order, from a search of it.
    template <typename Visit>
    void SearchMoving(const Trees& trees, const b2AABB& area, Visit& visit) const;

    World& world_;
    Trees triggers_;
    Trees blockers_;
    std::uint64_t staticChanges_ = 1;   // grows as a static collider comes, goes or moves
    std::vector<Collider*> colliders_;  // enabled, in creation order
    std::vector<Collider*> pending_;    // enabled ones changed since the last sync; some may have
                                        // been brought up to date one by one since
    std::vector<Collider*> moved_;      // enabled ones that moved since the last step
    std::vector<Contact> contacts_;     // as of the last step, sorted by Before
    std::vector<Contact> overlaps_;     // this step's, while they are found
    std::vector<Ref<Collider>> leftBehind_;
    bool telling_ = false;
    std::uint64_t changeCount_ = 0;
};
