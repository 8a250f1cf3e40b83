// A hired worker's animation: workers always walk, so "AS" is 1 empty-handed and 3 carrying.
#pragma once

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class WorkerAnimations : public Component {
public:
    Ref<Animator> anim;
    bool carry = false;

    // "Idle" or "Walk"; any other text changes nothing.
    void ChangeAnimations(std::string_view i);

    void Start() override;
};
