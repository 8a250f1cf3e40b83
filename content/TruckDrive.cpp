/*
 * Moves a single offset towards the end the animator asks for, then writes it as the local x of
 * both parts.
 */
#include "content/TruckDrive.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

void TruckDrive::Update() {
    Animator* go = animator.get();
    float target = go && go->GetBool("Go") ? distance : 0.0f;
    float step = speed * world().time().deltaTime;
    const float was = away_;
    // Lands exactly on the target: 13.8 plus a step of 0.5 gives 14, not 14.3.
    away_ = away_ < target ? std::min(target, away_ + step) : std::max(target, away_ - step);
    // Parked or gone, the parts stand where they were put.
    if (placed_ && away_ == was) return;
    placed_ = true;
    for (const Ref<GameObject>& part : {body, load}) {
        if (GameObject* moved = part.get()) {
            Transform& at = moved->transform();
            at.SetLocalPosition({away_, at.localPosition().y, at.localPosition().z});
        }
    }
}
