/*
 * Takes in items from carriers and turns them, one per timer step, into products of the producer
 * on its first child. OnTriggerStay hands the station to the carrier for delivery, and the
 * DestroyProduct routine removes the top item and then calls SpawnAfterPermit. Both work on the
 * same productList and cursor. Awake settles the kind and the producer before either may run.
 */
#include "game/production/ProducePermit.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/text/ShortText.h"
#include "game/feedback/MaxTag.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/production/ProduceObject.h"
#include "game/production/StationGrid.h"
#include "game/production/Wiring.h"

void ProducePermit::SetPositionIndexAndY() { StationGrid::StepForward(pos, posIndex, yPos); }

void ProducePermit::ChangeIndexAndPosition() { StationGrid::StepBack(pos, posIndex, yPos); }

ProduceObject* ProducePermit::producer() const { return producer_.get(); }

void ProducePermit::Awake() {
    const std::optional<ProducerKind> named = ProducerKindNamed(permitName);
    // The child count is checked first, so a station without children yields a null producer that
    // the wiring check reports.
    ProduceObject* made = transform().childCount() > 0
                              ? transform().GetChild(0)->gameObject().GetComponent<ProduceObject>()
                              : nullptr;
    Wiring wiring(*this);
    wiring
        .Require(named && *named != ProducerKind::Hay, "permitName",
                 "\"" + ShortText::Of(permitName) +
                     "\" is not a station's producer (MilkCrateProducer or MilkPackProducer)")
        .Require(made != nullptr, "producer", "(the first child) has no ProduceObject")
        .Require(!pos.empty(), "pos", "has no slot")
        .Require(static_cast<bool>(posParent), "posParent", "is not set");
    wired_ = wiring.ok();
    if (named) kind_ = *named;
    if (made) producer_ = *made;
}

// The list must not be empty. An entry whose object is already gone is still popped, which keeps
// the list and the cursor in step.
void ProducePermit::RemoveTop() {
    if (GameObject* top = productList.back().get()) world().Destroy(*top);
    productList.pop_back();
    ChangeIndexAndPosition();
}

void ProducePermit::MaximumControl() {
    // A grid holding exactly max items is left alone: with a max of 4, only a fifth item is
    // removed.
    if (static_cast<int>(productList.size()) > max) RemoveTop();
}

void ProducePermit::DestroyObjectForProducer() {
    // Removal comes first so that the test below sees what is left: taking the last item sends the
    // farmer to "Idle".
    RemoveTop();
    if (kind_ != ProducerKind::MilkCrate) return;
    if (GameObject* farmer = farmerAnim.get())
        if (auto* animation = farmer->GetComponent<FarmerAnimation>())
            animation->AnimationChange(productList.empty() ? "Idle" : "Work");
}

Routine ProducePermit::DestroyProduct() {
    for (;;) {
        // Conditions are looked at after the wait, because carriers can change both grids while it
        // runs.
        co_await Wait{destroyTime};
        ProduceObject* made = producer();
        // The producer's room is checked before the item is destroyed; SpawnAfterPermit makes
        // nothing on a full grid, and the input would be lost.
        if (made && !productList.empty() &&
            static_cast<int>(made->productList.size()) < made->maxProduct) {
            DestroyObjectForProducer();
            made->SpawnAfterPermit();
        }
    }
}

void ProducePermit::Start() {
    if (wired_) StartRoutine(DestroyProduct());
}

void ProducePermit::OnTriggerStay(Collider& other) {
    GameObject& visitor = other.gameObject();
    if (!wired_) return;
    if (!visitor.CompareTag("Player") && !visitor.CompareTag("HelpWorker")) return;
    PlayerCarry* carrier = visitor.GetComponent<PlayerCarry>();
    if (!carrier) return;
    // Awake refuses Hay as a station's kind, so the other branch can only mean the milk-pack
    // station, which takes crates.
    if (kind_ == ProducerKind::MilkCrate)
        carrier->SendHay(*this);
    else
        carrier->SendCrate(*this);
}

void ProducePermit::Update() {
    if (MaxTag* tag = maxTag.get()) tag->Show(static_cast<int>(productList.size()) >= max);
}
