// A figure that walks a loop of waypoints on the navigation mesh, pausing at each: hired
// workers walk their routes through the stations with it. It heads for waypoint 0 at once;
// at each arrival (closer than `waypointTolerance`) it draws a pause from `dwellTime`, and once
// the pause is over it walks to the next waypoint.
#pragma once

#include <glm/glm.hpp>
#include <limits>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/feedback/PatrolPath.h"

class PatrolControl : public Component {
public:
    // The range of pauses at a waypoint, in seconds, both ends included.
    struct DwellTime {
        float minTime = 0.0f;
        float maxTime = 0.0f;
    };

private:
    Ref<NavMeshAgent> nav;  // the agent on the same object

public:
    float speed = 0.0f;          // the agent's walking speed
    Ref<PatrolPath> patrolPath;  // the loop to walk; without it the figure does nothing
    float waypointTolerance = 1.0f;
    DwellTime dwellTime;
    float waypointDwellTime = 0.0f;  // the pause drawn at the last arrival
    float timeSinceReachedWaypoint = std::numeric_limits<float>::infinity();
    int currentWaypointIndex = 0;  // the waypoint being walked to

    // Walks the agent to `destination` at `speed`.
    void MoveTo(glm::vec3 destination);

    void Awake() override;
    void Update() override;

private:
    void PatrolStep();
    float DrawDwell();
};
