// The player's character: shows the chosen model and turns walking and carrying into the
// model's animation number "AS" (0 idle, 1 walking, 2 idle carrying, 3 walking carrying).
#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

class PlayerAnimation : public Component {
public:
    std::vector<Ref<GameObject>> characters;  // the selectable models, all inactive at first
    Ref<Animator> anim;                       // the active model's animator, set at start
    bool carry = false;                       // the player carries at least one item
    int charSelect = 0;                       // the model shown before any choice

    // "Idle" or "Walk"; any other text changes nothing.
    void ChangeAnimations(std::string_view i);

    void Start() override;
};
