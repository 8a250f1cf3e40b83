// Self-running motion of a prop: a smooth swing between its starting place and that place plus
// `movementVector` (one full swing per `positionPeriod` seconds of game time, all props with the
// same period in step), and a steady spin about its own axes.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class Oscillator : public Component {
public:
    bool enableTranslation = true;
    glm::vec3 movementVector{0.0f};  // the full swing, in the parent's space
    float positionPeriod = 3.0f;     // seconds of one swing; no swing when not above 0
    bool moveOnce = false;           // stop for good at the far end of the swing
    bool enableRotation = false;
    glm::vec3 rotationVector{0.0f};  // spin axis and weight, in the object's own axes
    float rotaionSpeed = 3.0f;       // degrees per second per unit of rotationVector

    void Awake() override;
    void Update() override;

private:
    void Swing();
    void Spin();

    float movementFactor = 0.0f;  // where the swing is: 0 the starting place, 1 the far end
    glm::vec3 startingPos{0.0f};  // the local position when the object was made
};
