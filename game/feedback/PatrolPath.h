// A patrol's loop of waypoints: its child objects, in child order, walked from the last back
// to the first.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class PatrolPath : public Component {
public:
    // The waypoint after i: i + 1, or 0 when i is the last.
    int GetNextIndex(int i) const;
    // The world position of waypoint i.
    glm::vec3 GetWaypoint(int i) const;
    int waypointCount() const;
};
