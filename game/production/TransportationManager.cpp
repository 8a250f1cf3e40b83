/*
 * Carriers standing in the trigger hand packs over through SendPack, and a load above max starts
 * the departure routine. That routine only waits and switches isGo and the animation. Update does
 * the unloading when it finds isGo set, stepping the slot cursor back once per pack.
 */
#include "game/production/TransportationManager.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/StationGrid.h"

void TransportationManager::SetPositionIndexAndY() {
    StationGrid::StepForward(pos, posIndex, yPos);
}

void TransportationManager::ChangeIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

Routine TransportationManager::ResetAfterFully() {
    // The load stays aboard for this first half second, since Update clears nothing until isGo is
    // set.
    co_await Wait{0.5f};
    isGo = true;
    co_await Wait{1.0f};
    isGo = false;
    if (Animator* animator = anim.get()) animator->SetBool("Go", false);
}

void TransportationManager::MoneySpawn() { money->SpawnMoney(); }

void TransportationManager::Update() {
    if (!isGo) return;
    while (!productList.empty()) {
        if (GameObject* pack = productList.back().get()) world().Destroy(*pack);
        // The entry goes even when its object no longer exists, so the cursor still steps back
        // once per entry.
        productList.pop_back();
        ChangeIndexAndPosition();
    }
}

void TransportationManager::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") && !visitor.CompareTag("HelpWorker")) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    carrier->SendPack(*this);
    // With max at 10, the eleventh pack starts the departure.
    if (static_cast<int>(productList.size()) > max) {
        if (Animator* animator = anim.get()) animator->SetBool("Go", true);
        StartRoutine(ResetAfterFully());
    }
}
