// The truck's drive: while its animator's "Go" is set the truck's body and load drive off east
// out of the farm, and come back once it is cleared. Only the look moves; the truck's trigger
// stays where it is.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class TruckDrive : public Component {
public:
    Ref<GameObject> body;
    Ref<GameObject> load;
    Ref<Animator> animator;
    float distance = 14.0f;  // metres it drives off
    float speed = 30.0f;     // metres per second

    void Update() override;

private:
    float away_ = 0.0f;
    bool placed_ = false;  // the parts stand at away_
};
