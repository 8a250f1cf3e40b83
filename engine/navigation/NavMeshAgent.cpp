/*
 * Passes new destinations to the world's Navigation system, which plans and moves; the agent is on
 * its list only while enabled.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

void NavMeshAgent::SetDestination(glm::vec3 point) {
    // Compares with requested_ because Aim snaps destination_ to the mesh, so an off-mesh point
    // would replan every call.
    if (hasDestination_ && point == requested_) return;
    requested_ = point;
    destination_ = point;
    hasDestination_ = true;
    arrived_ = false;
    if (Navigation* navigation = world().GetSystem<Navigation>()) navigation->Request(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_ || arrived_) return 0.0f;
    if (Navigation* navigation = world().GetSystem<Navigation>())
        return navigation->RemainingDistance(*this);
    return glm::length(destination_ - transform().position());
}

void NavMeshAgent::OnEnable() { Navigation::Of(world()).AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    // GetSystem, unlike Of, adds no Navigation when there is none.
    if (Navigation* navigation = world().GetSystem<Navigation>()) navigation->RemoveAgent(*this);
}
