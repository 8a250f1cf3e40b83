#include "game/player/WorkerAnimations.h"

void WorkerAnimations::ChangeAnimations(std::string_view i) {
    int base;
    if (i == "Idle")
        base = 0;
    else if (i == "Walk")
        base = 1;
    else
        return;
    if (Animator* animator = anim.get()) animator->SetInteger("AS", carry ? base + 2 : base);
}

void WorkerAnimations::Start() { ChangeAnimations("Walk"); }
