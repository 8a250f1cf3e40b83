/*
 * Each frame compares the figure's distance to its current waypoint, then lets the agent walk once
 * the time since the last arrival exceeds the drawn pause. That time starts at infinity, so the
 * first walk needs no wait.
 */
#include "game/feedback/PatrolControl.h"

#include <random>

#include "engine/core/RandomSource.h"
#include "engine/core/World.h"

void PatrolControl::MoveTo(glm::vec3 destination) {
    NavMeshAgent* agent = nav.get();
    if (!agent) return;
    agent->SetDestination(destination);
    agent->speed = speed;
}

void PatrolControl::Awake() { nav = GetComponent<NavMeshAgent>(); }

void PatrolControl::Update() {
    PatrolStep();
    timeSinceReachedWaypoint += world().time().deltaTime;
}

void PatrolControl::PatrolStep() {
    const PatrolPath* path = patrolPath.get();
    // A path without waypoints is walked like no path at all.
    if (!path || path->waypointCount() == 0) return;
    glm::vec3 waypoint = path->GetWaypoint(currentWaypointIndex);
    // On arrival the index moves on at once, so during the pause the distance is already measured
    // to the next waypoint and the timer is not reset again. A path with a single waypoint keeps
    // returning to index 0.
    if (glm::length(transform().position() - waypoint) < waypointTolerance) {
        timeSinceReachedWaypoint = 0.0f;
        waypointDwellTime = DrawDwell();
        currentWaypointIndex = path->GetNextIndex(currentWaypointIndex);
        waypoint = path->GetWaypoint(currentWaypointIndex);
    }
    if (waypointDwellTime < timeSinceReachedWaypoint) MoveTo(waypoint);
}

// Uniform over [minTime, maxTime] with both ends reachable: the generator's whole range maps
// onto the closed interval.
float PatrolControl::DrawDwell() {
    std::mt19937& random = world().random();
    // Dividing as doubles keeps the generator's 32-bit values exact; the lowest gives share 0, the
    // highest 1.
    double share = static_cast<double>(random() - std::mt19937::min()) /
                   static_cast<double>(std::mt19937::max() - std::mt19937::min());
    return dwellTime.minTime +
           static_cast<float>(share * (static_cast<double>(dwellTime.maxTime) - dwellTime.minTime));
}
