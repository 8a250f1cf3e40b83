// [SECTION] index
// - Crowd settings and steering helpers
// - The phase: Run, nearest points and path lengths
// - Surfaces and agents: joining, leaving and aiming walkers
// - The mesh: rebuilds and the blockers it follows
// - Walking: moving, turning and placing the agents
#include "engine/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace {

// The farm's walkers are its few hired workers; the crowd walks every slot each frame, so it
// keeps no more than a farm needs.
constexpr int MOST_AGENTS = 16;
constexpr float MOST_AGENT_RADIUS = 2.0f;
constexpr int MOST_PATH_POLYGONS = 256;
// The crowd steers 25 times a second, and at once for a walker put somewhere or sent
// somewhere; in the frames between, each walker goes on along the velocity the crowd gave it.
// Walkers move every frame at any frame rate, and the crowd, which costs most of a walker's
// frame, runs half as often at the headless 50 frames a second.
constexpr float STEER_EVERY = 0.04f;
constexpr float STEER_SLACK = 1e-5f;  // frame times are floats: two of 0.02 may fall short of 0.04
// Every this many steerings, each walker looks for a shortcut past its next corner.
constexpr unsigned LOOK_AHEAD_EVERY = 4;
// An agent this close to the end of its walk has arrived and stops.
constexpr float ARRIVED = 0.05f;
// An object moved this far from where the navigation put it was moved by someone else.
constexpr float TELEPORTED = 1e-3f;
// A blocker is cut again once it moved or turned this much.
constexpr float MOVED = 0.05f;
constexpr float TURNED = 0.01f;

// The crowd's avoidance searches for a velocity that steers round the other agents; it also
// keeps an agent its radius off the mesh's edges, on top of the mesh keeping the radius off
// the blockers. So it runs only while another agent is near and the end of the walk is not:
// that end may lie on an edge (a station's side), where the agent steers straight instead,
// still kept apart from the others. An agent standing still has no walk to steer.
// A walker looks for a shortcut past the next corner (a ray along the mesh) on some
// steerings only: it finds one at most a sixth of a second late.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool avoid, bool lookAhead) {
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius, 0.0f);
    params.height = 2.0f;
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    params.collisionQueryRange = std::max(params.radius * 12.0f, 1.0f);
    params.pathOptimizationRange = std::max(params.radius * 30.0f, 5.0f);
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (avoid) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (lookAhead) params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    return params;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags;
}

// Near the end of its walk, or standing still.
bool NearTheEnd(const dtCrowdAgent& walker) {
    if (walker.targetState == DT_CROWDAGENT_TARGET_NONE) return true;
    return walker.targetState == DT_CROWDAGENT_TARGET_VALID &&
           dtVdist2D(walker.npos, walker.corridor.getTarget()) <
               2.0f * walker.params.radius + ARRIVED;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The turn about the vertical axis that faces +z towards `direction` on the ground.
float Heading(glm::vec3 direction) { return std::atan2(direction.x, direction.z); }

}  // namespace

Navigation& Navigation::Of(World& world) {
    if (Navigation* navigation = world.GetSystem<Navigation>()) return *navigation;
    return world.AddSystem<Navigation>(FramePhase::Navigation, world);
}

Navigation::Navigation(World& world) : world_(world), crowd_(nullptr, dtFreeCrowd) {
    agents_.reserve(MOST_AGENTS);
}

Navigation::~Navigation() = default;

void Navigation::Run(World&) {
    bool changed = surfacesChanged_ && Rebuild();
    if (!mesh_) return;
    changed = FollowBlockers() || changed;
    if (changed) {
        meshChangedFrame_ = world_.time().frameCount;
        stirred_ = true;
        // A new mesh, or new walls: everyone stands on it and plans the walk again.
        for (NavMeshAgent* agent : agents_) {
            if (agent->crowdIndex_ < 0) Join(*agent);
            if (agent->crowdIndex_ >= 0 && agent->hasDestination_) Aim(*agent);
        }
    }
    if (world_.time().deltaTime > 0.0f) MoveAgents(world_.time().deltaTime);
}

std::optional<glm::vec3> Navigation::NearestPoint(glm::vec3 point) const {
    if (!mesh_) return std::nullopt;
    std::optional<NavMesh::Place> place = mesh_->Nearest(point);
    if (!place) return std::nullopt;
    return place->point;
}

std::optional<float> Navigation::PathLength(glm::vec3 from, glm::vec3 to) const {
    std::vector<glm::vec3> corners;
    if (!mesh_ || !mesh_->FindPath(from, to, corners)) return std::nullopt;
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    return length;
}

// [Surfaces and agents]

void Navigation::AddSurface(NavMeshSurface& surface) {
    surfaces_.push_back(&surface);
    surfacesChanged_ = true;
}

void Navigation::RemoveSurface(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    surfacesChanged_ = true;
}

void Navigation::AddAgent(NavMeshAgent& agent) {
    agents_.push_back(&agent);
    if (!mesh_) return;  // it joins once the mesh is built
    Join(agent);
    if (agent.hasDestination_) Aim(agent);
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
    Leave(agent);
    std::erase(agents_, &agent);
}

void Navigation::Request(NavMeshAgent& agent) {
    if (mesh_ && agent.crowdIndex_ >= 0) Aim(agent);
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
    glm::vec3 at = agent.transform().position();
    if (!mesh_ || agent.crowdIndex_ < 0) return GroundDistance(at, agent.destination_);
    const dtCrowdAgent* walker = crowd_->getAgent(agent.crowdIndex_);
    if (walker->targetState != DT_CROWDAGENT_TARGET_VALID)
        return GroundDistance(at, agent.destination_);  // the walk is still being planned
    float corners[3 * MOST_PATH_POLYGONS];
    int count = 0;
    mesh_->query().findStraightPath(walker->npos, walker->corridor.getTarget(),
                                    walker->corridor.getPath(), walker->corridor.getPathCount(),
                                    corners, nullptr, nullptr, &count, MOST_PATH_POLYGONS);
    float length = 0.0f;
    for (int i = 1; i < count; ++i) length += dtVdist2D(&corners[3 * (i - 1)], &corners[3 * i]);
    return length;
}

void Navigation::Join(NavMeshAgent& agent) {
    std::optional<NavMesh::Place> place = mesh_->Nearest(agent.transform().position());
    if (!place) return;
    dtCrowdAgentParams params = ParamsOf(agent, true, true);
    int index = crowd_->addAgent(&place->point.x, &params);
    if (index < 0) {
        Log::Error("'{}' cannot walk: the navigation takes at most {} agents",
                   agent.gameObject().name, MOST_AGENTS);
        return;
    }
    agent.crowdIndex_ = index;
    agent.placed_ = place->point;
    stirred_ = true;
    agent.transform().SetPosition(place->point);
}

void Navigation::Leave(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.velocity_ = glm::vec3(0.0f);
}

void Navigation::Aim(NavMeshAgent& agent) {
    std::optional<NavMesh::Place> place = mesh_->Nearest(agent.requested_);
    if (!place) return;
    agent.destination_ = place->point;
    agent.arrived_ = false;
    crowd_->requestMoveTarget(agent.crowdIndex_, place->polygon, &place->point.x);
}

// [The mesh]

bool Navigation::Rebuild() {
    surfacesChanged_ = false;
    for (NavMeshAgent* agent : agents_) Leave(*agent);
    crowd_.reset();
    mesh_.reset();
    blockers_.clear();
    if (surfaces_.empty()) return true;

    const NavMeshSurface& surface = *surfaces_.front();
    NavMesh::Ground ground{surface.transform().position(), glm::abs(surface.size),
                           std::max(surface.agentRadius, 0.0f)};
    auto mesh = std::make_unique<NavMesh>();
    crowd_.reset(dtAllocCrowd());
    if (!mesh->Build(ground, groundLayersFile_) ||
        !crowd_->init(MOST_AGENTS, MOST_AGENT_RADIUS, &mesh->mesh())) {
        Log::Error("'{}' has no navigation mesh: it could not be built", surface.gameObject().name);
        crowd_.reset();
        return true;
    }
    // A farm's few figures step round each other well enough with a coarse search of
    // velocities, at a third of the default's cost.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    mesh_ = std::move(mesh);
    blockersUnseen_ = true;
    return true;
}

bool Navigation::FollowBlockers() {
    const Physics* physics = world_.GetSystem<Physics>();
    bool changed = false;
    if (physics && (blockersUnseen_ || physics->changeCount() != seenChanges_)) {
        seenChanges_ = physics->changeCount();
        changed = Resync(*physics);
    } else {
        // No collider came or went, so every blocker's collider is still alive; most frames
        // none of them moved.
        for (Blocker& blocker : blockers_)
            if (Reshaped(blocker)) changed = Recut(blocker) || changed;
    }
    blockersUnseen_ = false;
    if (changed) mesh_->Settle();
    return changed;
}

// Both lists are in creation order: walked side by side, a blocker missing from the enabled
// colliders is put back and a new one is cut.
bool Navigation::Resync(const Physics& physics) {
    wanted_.clear();
    for (Collider* collider : physics.colliders())
        if (Carves(*collider)) wanted_.push_back(collider);
    nextBlockers_.clear();
    bool changed = false;
    std::size_t had = 0;
    std::size_t want = 0;
    while (had < blockers_.size() || want < wanted_.size()) {
        std::uint32_t wantAge = want < wanted_.size() ? wanted_[want]->handle().generation : 0;
        if (want == wanted_.size() || (had < blockers_.size() && blockers_[had].age < wantAge)) {
            mesh_->Restore(blockers_[had++].obstacle);
            changed = true;
        } else if (had == blockers_.size() || wantAge < blockers_[had].age) {
            Blocker& blocker = nextBlockers_.emplace_back();
            blocker.age = wantAge;
            blocker.collider = wanted_[want++];
            blocker.footprint = FootprintOf(*blocker.collider);
            blocker.seenChanges = blocker.collider->footprintChanges();
            mesh_->Cut(blocker.footprint, blocker.obstacle);
            changed = true;
        } else {
            Blocker& blocker = nextBlockers_.emplace_back(std::move(blockers_[had++]));
            blocker.collider = wanted_[want++];
            if (Reshaped(blocker)) changed = Recut(blocker) || changed;
        }
    }
    std::swap(blockers_, nextBlockers_);
    return changed;
}

bool Navigation::Reshaped(const Blocker& blocker) {
    return blocker.collider->footprintChanges() != blocker.seenChanges;
}

bool Navigation::Recut(Blocker& blocker) {
    blocker.seenChanges = blocker.collider->footprintChanges();
    NavMesh::Footprint now = FootprintOf(*blocker.collider);
    const NavMesh::Footprint& was = blocker.footprint;
    bool moved = now.round != was.round || glm::length(now.centre - was.centre) > MOVED ||
                 glm::length(now.halfSize - was.halfSize) > MOVED ||
                 std::abs(now.radius - was.radius) > MOVED ||
                 std::abs(now.angle - was.angle) > TURNED;
    if (!moved) return false;
    mesh_->Restore(blocker.obstacle);
    blocker.footprint = now;
    mesh_->Cut(now, blocker.obstacle);
    return true;
}

bool Navigation::Carves(const Collider& collider) const {
    // Figures that walk by themselves would cut their own way shut.
    return !collider.isTrigger() && !dynamic_cast<const CharacterController*>(&collider) &&
           !collider.gameObject().GetComponent<NavMeshAgent>();
}

NavMesh::Footprint Navigation::FootprintOf(const Collider& collider) {
    NavMesh::Footprint footprint;
    const b2Shape& shape = collider.footprint();
    const b2Transform& placement = collider.placement();
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        b2Vec2 centre = b2Mul(placement, circle.m_p);
        footprint.round = true;
        footprint.centre = {centre.x, centre.y};
        footprint.radius = circle.m_radius;
        return footprint;
    }
    b2Vec2 low(0.0f, 0.0f);
    b2Vec2 high(0.0f, 0.0f);
    if (shape.GetType() == b2Shape::e_polygon) {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        low = high = polygon.m_vertices[0];
        for (int i = 1; i < polygon.m_count; ++i) {
            low = b2Min(low, polygon.m_vertices[i]);
            high = b2Max(high, polygon.m_vertices[i]);
        }
        b2Vec2 skin(polygon.m_radius, polygon.m_radius);
        low -= skin;
        high += skin;
    } else {  // any other outline counts as its bounds
        b2AABB bounds = collider.bounds();
        b2Vec2 middle = bounds.GetCenter();
        footprint.centre = {middle.x, middle.y};
        footprint.halfSize = {bounds.GetExtents().x, bounds.GetExtents().y};
        return footprint;
    }
    b2Vec2 centre = b2Mul(placement, 0.5f * (low + high));
    footprint.centre = {centre.x, centre.y};
    footprint.halfSize = {0.5f * (high.x - low.x), 0.5f * (high.y - low.y)};
    footprint.angle = placement.q.GetAngle();
    return footprint;
}

// [Walking]

void Navigation::MoveAgents(float deltaTime) {
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        if (GroundDistance(agent->transform().position(), agent->placed_) > TELEPORTED) {
            // Put somewhere by the game: walk on from there.
            Leave(*agent);
            Join(*agent);
            if (agent->crowdIndex_ >= 0 && agent->hasDestination_ && !agent->arrived_) Aim(*agent);
        }
    }
    sinceSteered_ += deltaTime;
    if (!stirred_ && !AnyWalkAsked() && sinceSteered_ + STEER_SLACK < STEER_EVERY) {
        for (NavMeshAgent* agent : agents_)
            if (agent->crowdIndex_ >= 0) Coast(*agent, deltaTime);
        return;
    }
    float steered = sinceSteered_;
    sinceSteered_ = 0.0f;
    // Workers wait at their stations much of the time: with nobody walking, nobody moving
    // and nobody near another, the crowd would leave everyone where they stand.
    if (!stirred_ && AllStandApart()) return;
    stirred_ = false;
    bool lookAhead = steerings_++ % LOOK_AHEAD_EVERY == 0;
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent& walker = *crowd_->getAgent(agent->crowdIndex_);
        dtCrowdAgentParams params =
            ParamsOf(*agent, walker.nneis > 0 && !NearTheEnd(walker), lookAhead);
        if (!SameParams(params, walker.params))
            crowd_->updateAgentParameters(agent->crowdIndex_, &params);
    }
    crowd_->update(steered, nullptr);
    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) Place(*agent, deltaTime);
}

bool Navigation::AnyWalkAsked() const {
    for (const NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        unsigned char state = crowd_->getAgent(agent->crowdIndex_)->targetState;
        if (state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_VALID) return true;
    }
    return false;
}

void Navigation::Coast(NavMeshAgent& agent, float deltaTime) {
    if (agent.velocity_ == glm::vec3(0.0f)) return;
    agent.placed_ += agent.velocity_ * deltaTime;
    agent.transform().SetPosition(agent.placed_);
    Turn(agent, deltaTime);
}

void Navigation::Turn(NavMeshAgent& agent, float deltaTime) {
    if (glm::length(agent.velocity_) <= 1e-2f) return;
    Transform& transform = agent.transform();
    // A turn that left the facing as it was would leave it so again, given the same way and
    // time: a walker facing its way along a straight stretch is not turned again.
    NavMeshAgent::Facing facing{transform.rotation(), agent.velocity_, deltaTime,
                                agent.angularSpeed};
    if (agent.facingKept_ && *agent.facingKept_ == facing) return;
    float heading = Heading(transform.forward());
    float turn = Heading(agent.velocity_) - heading;
    turn = std::remainder(turn, 2.0f * glm::pi<float>());
    float most = glm::radians(std::max(agent.angularSpeed, 0.0f)) * deltaTime;
    heading += std::clamp(turn, -most, most);
    transform.SetRotation(glm::angleAxis(heading, glm::vec3(0.0f, 1.0f, 0.0f)));
    agent.facingKept_.reset();
    if (transform.rotation() == facing.rotation) agent.facingKept_ = facing;
}

bool Navigation::AllStandApart() const {
    for (const NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const dtCrowdAgent& walker = *crowd_->getAgent(agent->crowdIndex_);
        if (walker.targetState != DT_CROWDAGENT_TARGET_NONE || walker.nneis > 0 ||
            dtVlenSqr(walker.vel) > 0.0f)
            return false;
    }
    return true;
}

void Navigation::Place(NavMeshAgent& agent, float deltaTime) {
    const dtCrowdAgent* walker = crowd_->getAgent(agent.crowdIndex_);
    Transform& transform = agent.transform();
    glm::vec3 at(walker->npos[0], mesh_->ground().centre.y, walker->npos[2]);
    transform.SetPosition(at);
    agent.placed_ = at;
    agent.velocity_ = glm::vec3(walker->vel[0], 0.0f, walker->vel[2]);
    Turn(agent, deltaTime);

    if (agent.hasDestination_ && !agent.arrived_ &&
        walker->targetState == DT_CROWDAGENT_TARGET_VALID &&
        dtVdist2D(walker->npos, walker->corridor.getTarget()) < ARRIVED) {
        // It stops where it is, rather than braking past the end of its walk.
        agent.arrived_ = true;
        agent.velocity_ = glm::vec3(0.0f);
        crowd_->resetMoveTarget(agent.crowdIndex_);
        dtCrowdAgent* stopped = crowd_->getEditableAgent(agent.crowdIndex_);
        dtVset(stopped->vel, 0.0f, 0.0f, 0.0f);
        dtVset(stopped->nvel, 0.0f, 0.0f, 0.0f);
    }
}
