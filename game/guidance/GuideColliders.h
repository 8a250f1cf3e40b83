// The trigger of a guide step: whatever walks into it completes the scene's current step.
#pragma once

#include "engine/core/Component.h"

class GuideColliders : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
