// A camera of the farm: where it stands and what it looks at. The camera brain shows the live
// camera of the highest priority; switching a camera's object on or off is how a scene asks
// for a view. Without a follow target the camera stands at its own object's place.
// A rotation turns the camera's +z axis to the way it looks, with +y as its up.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class VirtualCamera : public Component {
public:
    int priority = 10;             // the highest live one is shown
    Ref<GameObject> follow;        // stands at this object's position plus `followOffset`
    glm::vec3 followOffset{0.0f};  // in world axes
    Ref<GameObject> lookAt;        // turns to face this object; else keeps its own rotation
    float fieldOfView = 40.0f;     // vertical, degrees

    // Where the camera is now, and its turn, as the brain would show it.
    glm::vec3 ViewPosition() const;
    glm::quat ViewRotation() const;

    // Live: enabled on an object active in the hierarchy.
    bool live() const { return isActiveAndEnabled(); }

    void OnEnable() override;

private:
    friend class CameraBrain;
    unsigned long wentLive_ = 0;  // the brain's count when this camera last went live
};
