// The farmer beside a producer: "AS" 0 while idle, 1 while working.
#pragma once

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class FarmerAnimation : public Component {
public:
    Ref<Animator> anim;  // the animator on the same object, taken when it is made

    // "Idle" or "Work"; any other text changes nothing.
    void AnimationChange(std::string_view _animation);

    void Awake() override;
};
