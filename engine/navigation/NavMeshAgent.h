// A figure that walks the navigation mesh to a destination at its speed, steering round the
// blockers and the other agents. The navigation system moves the object (position and facing)
// once per frame, after the tweens. A destination off the mesh is replaced by the nearest
// point on it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second at most
    float acceleration = 8.0f;    // metres per second squared
    float radius = 0.4f;          // how far other agents keep away
    float angularSpeed = 720.0f;  // degrees per second of turning towards the way it walks

    // Walks to the point (or the nearest point on the mesh to it).
    void SetDestination(glm::vec3 point);
    // The destination as the agent took it (on the mesh).
    glm::vec3 destination() const;
    bool hasDestination() const;
    glm::vec3 velocity() const;
    // Straight-line distance still to walk along its path; 0 once there.
    float remainingDistance() const;
};
