// The world's navigation: builds the mesh from the walkable ground and the blocking colliders,
// keeps it up to date as blockers switch on and off, and moves every agent each frame.
//
// The mesh follows the blockers deterministically, in the navigation phase of a frame:
// - a blocking collider (not a trigger, not a character controller, not on an object with an
//   agent) cuts its footprint, grown by the surface's agent radius, out of the mesh;
// - one switched on or off (or its object activated or deactivated) before the navigation
//   phase of a frame changes the mesh in that same phase; one destroyed at the end of a frame
//   changes it in the next frame's; a blocker that moves is cut again where it stands after
//   the physics step that moved it;
// - only the tiles a change touches are rebuilt, at once (under a fifth of a millisecond for a
//   fence), and every agent with a destination plans its walk again on the changed mesh;
// - a figure moved by the game (not by the navigation) walks on from where it was put.
// Agents walk with Detour's crowd, keeping apart from each other; the navigation writes each
// enabled agent's object position (on the ground) and facing every frame. The crowd steers 25
// times a second (and at once for an agent put somewhere or sent somewhere); in the frames
// between, each agent goes on along the velocity it was given. Only frames on which blockers
// or surfaces change allocate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/navigation/NavMesh.h"

class Collider;
class NavMeshAgent;
class NavMeshSurface;
class Physics;
class World;
class dtCrowd;

class Navigation : public FrameSystem {
public:
    // The world's navigation, added at the navigation phase on first use.
    static Navigation& Of(World& world);
    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    void Run(World& world) override;

    // Whether a mesh stands: a surface is enabled and a navigation phase has run since.
    bool hasMesh() const { return mesh_ != nullptr; }
    // The frame whose navigation phase last changed the mesh (built, cut or put back); -1 if none.
    long meshChangedFrame() const { return meshChangedFrame_; }
    // The nearest point of the mesh to `point`; none without a mesh.
    std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;
    // The length of the shortest walk on the mesh between the nearest points to `from` and
    // `to` (to the reachable point nearest `to` when `to` cannot be reached); none without one.
    std::optional<float> PathLength(glm::vec3 from, glm::vec3 to) const;
    // Where the bare ground's tile layers are kept for other runs that build the same ground
    // (NavMesh::Build); call before the mesh is built. Runs that share one file build the same
    // mesh as runs without it.
    void ShareGroundLayers(std::filesystem::path file) { groundLayersFile_ = std::move(file); }

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;

    struct Blocker {
        std::uint32_t age = 0;  // its collider's creation order
        Collider* collider = nullptr;
        NavMesh::Footprint footprint;
        NavMesh::Obstacle obstacle;
        std::uint64_t seenChanges = 0;  // of its collider's footprint, when last looked at
    };

    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // The agent's destination changed.
    void Request(NavMeshAgent& agent);
    float RemainingDistance(const NavMeshAgent& agent) const;

    // Builds the mesh of the first enabled surface, or drops it; true if either happened.
    bool Rebuild();
    // Cuts and puts back blockers to match the enabled colliders; true if the mesh changed.
    bool FollowBlockers();
    bool Resync(const Physics& physics);
    // The blocker's collider changed its footprint since it was last looked at.
    static bool Reshaped(const Blocker& blocker);
    // Cuts a reshaped blocker again where it now stands; true if it moved enough to matter.
    bool Recut(Blocker& blocker);
    bool Carves(const Collider& collider) const;
    static NavMesh::Footprint FootprintOf(const Collider& collider);

    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    void Aim(NavMeshAgent& agent);
    void MoveAgents(float deltaTime);
    // Nobody has a walk, a velocity or another agent near.
    bool AllStandApart() const;
    // Some walker was sent somewhere and its walk is not planned yet.
    bool AnyWalkAsked() const;
    // Between two steerings: on along the velocity the crowd gave it.
    void Coast(NavMeshAgent& agent, float deltaTime);
    // Faces the agent towards where it goes, as fast as it may turn.
    void Turn(NavMeshAgent& agent, float deltaTime);
    void Place(NavMeshAgent& agent, float deltaTime);

    World& world_;
    std::vector<NavMeshSurface*> surfaces_;  // enabled, in the order they were enabled
    std::vector<NavMeshAgent*> agents_;      // enabled, in the order they were enabled
    std::unique_ptr<NavMesh> mesh_;
    std::filesystem::path groundLayersFile_;  // none: each build rasterises its ground
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::vector<Blocker> blockers_;  // in creation order of their colliders
    std::vector<Blocker> nextBlockers_;
    std::vector<Collider*> wanted_;
    std::uint64_t seenChanges_ = 0;
    bool surfacesChanged_ = false;
    bool blockersUnseen_ = true;
    long meshChangedFrame_ = -1;
    // An agent joined or the mesh changed since the crowd last stepped: the crowd steps even
    // with everyone standing, to push apart figures put on top of each other (their
    // neighbours are found only by a step) and to move them off walls that came up under them.
    bool stirred_ = false;
    float sinceSteered_ = 0.0f;  // game time since the crowd last steered
    unsigned steerings_ = 0;
};
