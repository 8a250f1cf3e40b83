/*
 * Turns a state name and the carry flag into the number the animator reads, and starts the worker
 * off walking.
 */
#include "game/player/WorkerAnimations.h"

#include "game/player/internal/AnimationState.h"

void WorkerAnimations::ChangeAnimations(std::string_view i) {
    std::optional<int> state = AnimationState::Of(i, carry);
    if (!state) return;
    if (Animator* animator = anim.get()) animator->SetInteger("AS", *state);
}

void WorkerAnimations::Start() { ChangeAnimations("Walk"); }
