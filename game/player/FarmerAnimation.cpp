/*
 * Turns the texts "Idle" and "Work" into the animator's "AS" number, and drops requests while
 * there is no animator.
 */
#include "game/player/FarmerAnimation.h"

void FarmerAnimation::AnimationChange(std::string_view _animation) {
    Animator* animator = anim.get();
    if (!animator) return;
    if (_animation == "Idle")
        animator->SetInteger("AS", 0);
    else if (_animation == "Work")
        animator->SetInteger("AS", 1);
}

void FarmerAnimation::Awake() { anim = GetComponent<Animator>(); }
