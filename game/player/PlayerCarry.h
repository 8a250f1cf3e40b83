// A carrier (the player or a hired worker): up to three stacks on the body, one per product
// kind (hay bales, milk crates, milk packs), filled and emptied one item at a time while
// it stands in a station's trigger. It holds one kind at a time and moves at most one item per
// 0.05 s, whatever the number of stations it touches. The player also sweeps money piles, and
// on the first run its hand-offs drive the camera tour and the guide arrow.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "game/production/ProducerKind.h"

class GuideArrow;
class MaxTag;
class MoneyModelManager;
class ProduceObject;
class ProducePermit;
class SoundControl;
class TransportationManager;
class TutorialCams;
class Tween;

class PlayerCarry : public Component {
public:
    bool isWorker = false;
    PerProduct<float> yPos;                       // per kind: height of one carried item
    PerProduct<glm::vec3> pos;                    // per kind: where the next picked item lands
    PerProduct<Ref<GameObject>> posParents;       // per kind: parent of the carried items
    std::vector<Ref<GameObject>> hayProductList;  // oldest first; the last is the top
    std::vector<Ref<GameObject>> milkCrateList;
    std::vector<Ref<GameObject>> milkPackList;
    std::vector<Ref<GameObject>> moneys;  // money in flight during one collection
    PerProduct<int> maximumProducts;      // per kind: the most items held
    float collectTime = 0.15f;            // since the last transfer past the cooldown
    glm::vec3 milkPackScale{1.0f};        // a pack's scale once on the truck
    // Off where nobody draws the farm: each hand-off still takes its time and lands where it
    // would, without setting the arc on the way.
    bool flightsSeen = true;
    Ref<TutorialCams> tutorialCams;  // the player's first-run tour, while it lasts
    Ref<GuideArrow> arrow;           // the tour's arrow, moved on by the player's hand-offs
    Ref<SoundControl> sound;
    Ref<MaxTag> maxTag;  // shown over a full stack, whichever kind; moves with its top

    // Pick-ups, told by the producer of that kind with its top product.
    void GetHay(GameObject& _object, ProduceObject& _producer);
    void GetCrate(GameObject& _object, ProduceObject& _producer);
    void GetPack(GameObject& _object, ProduceObject& _producer);
    // Deliveries, told by the station that takes the kind.
    void SendHay(ProducePermit& permit);
    void SendCrate(ProducePermit& permit);
    void SendPack(TransportationManager& transportation);
    // Takes every money object the pile shows into the wallet (the player only; no cooldown).
    void GetMoney(MoneyModelManager& moneyManager);

    // The carried items of a kind.
    std::vector<Ref<GameObject>>& ListOf(ProducerKind kind);
    const std::vector<Ref<GameObject>>& ListOf(ProducerKind kind) const;
    int CarriedCount() const;
    // Whether any item of a kind other than `kind` is carried (a pick-up of `kind` is refused).
    bool HoldsOtherThan(ProducerKind kind) const;

    void Update() override;
    void Awake() override;

private:
    // The cooldown test; passing it starts the next cooldown.
    bool TakeTurn();
    // Refused while another kind is carried, the producer is off or the cooldown runs; a full
    // stack ends it after the cooldown was taken.
    void PickUp(ProducerKind kind, GameObject& item, ProduceObject& producer);
    template <typename Station>
    void Deliver(ProducerKind kind, Station& station);
    // The tween of a hand-off, as seen or unseen.
    Tween& Flight(Tween& tween) const;
    void ShowCarry(bool carrying);
    // The "MAX" tag over a full stack of the kind carried.
    void ShowFull();
    // The player's pick-up or delivery of a kind, told to the tour and the arrow while the
    // tour lasts; a worker's are never told.
    void ReportToTour(ProducerKind kind, bool delivered);
};
