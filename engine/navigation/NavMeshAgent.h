// A figure that walks the navigation mesh to a destination at its speed, steering round the
// blockers and the other agents. The navigation system moves the object (position and facing)
// once per frame, after the tweens. A destination off the mesh is replaced by the nearest
// point on it. A disabled agent, or one on an inactive object, stands still and keeps its
// destination; it walks on from where its object is once it is enabled again.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // metres per second at most
    float acceleration = 8.0f;    // metres per second squared
    float radius = 0.4f;          // how far other agents keep away
    float angularSpeed = 720.0f;  // degrees per second of turning towards the way it walks

    // Walks to the point (or the nearest point on the mesh to it). Asking again for the same
    // point changes nothing, so a caller may ask every frame.
    void SetDestination(glm::vec3 point);
    // The destination as the agent took it (on the mesh).
    glm::vec3 destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    glm::vec3 velocity() const { return velocity_; }
    // Straight-line distance still to walk along its path; 0 once there.
    float remainingDistance() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    // What a turn towards the way it walks starts from.
    struct Facing {
        glm::quat rotation;
        glm::vec3 velocity;
        float deltaTime;
        float angularSpeed;
        bool operator==(const Facing&) const = default;
    };

    glm::vec3 requested_{0.0f};    // the point as asked for
    glm::vec3 destination_{0.0f};  // on the mesh, once there is one
    glm::vec3 velocity_{0.0f};
    glm::vec3 placed_{0.0f};  // where the navigation last put the object
    bool hasDestination_ = false;
    bool arrived_ = false;
    int crowdIndex_ = -1;               // in the navigation's crowd while it walks the mesh
    std::optional<Facing> facingKept_;  // the last turn began here and left the facing as it was
};
