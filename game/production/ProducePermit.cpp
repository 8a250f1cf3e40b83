#include "game/production/ProducePermit.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/production/ProduceObject.h"
#include "game/production/StationGrid.h"

void ProducePermit::SetPositionIndexAndY() { StationGrid::StepForward(pos, posIndex, yPos); }

void ProducePermit::ChangeIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

ProduceObject* ProducePermit::producer() const {
    return transform().GetChild(0)->gameObject().GetComponent<ProduceObject>();
}

void ProducePermit::RemoveTop() {
    if (GameObject* top = productList.back().get()) world().Destroy(*top);
    productList.pop_back();
    ChangeIndexAndPosition();
}

void ProducePermit::MaximumControl() {
    if (static_cast<int>(productList.size()) > max) RemoveTop();
}

void ProducePermit::DestroyObjectForProducer() {
    RemoveTop();
    if (permitName != "MilkCrateProducer") return;
    if (GameObject* farmer = farmerAnim.get())
        if (auto* animation = farmer->GetComponent<FarmerAnimation>())
            animation->AnimationChange(productList.empty() ? "Idle" : "Work");
}

Routine ProducePermit::DestroyProduct() {
    for (;;) {
        co_await Wait{destroyTime};
        ProduceObject* made = producer();
        if (!productList.empty() && static_cast<int>(made->productList.size()) < made->maxProduct) {
            DestroyObjectForProducer();
            made->SpawnAfterPermit();
        }
    }
}

void ProducePermit::Start() { StartRoutine(DestroyProduct()); }

void ProducePermit::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!visitor.CompareTag("Player") && !visitor.CompareTag("HelpWorker")) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    if (permitName == "MilkCrateProducer")
        carrier->SendHay(*this);
    else if (permitName == "MilkPackProducer")
        carrier->SendCrate(*this);
}
