/*
 * Reads the loop straight from the child transforms; with three children the index runs 0, 1, 2,
 * 0.
 */
#include "game/feedback/PatrolPath.h"

int PatrolPath::GetNextIndex(int i) const { return i + 1 == waypointCount() ? 0 : i + 1; }

glm::vec3 PatrolPath::GetWaypoint(int i) const { return transform().GetChild(i)->position(); }

int PatrolPath::waypointCount() const { return transform().childCount(); }
