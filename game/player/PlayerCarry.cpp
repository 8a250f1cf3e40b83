/*
 * Moves items between a producer's list, the carrier's stacks and a station's list. The six
 * product calls end in PickUp or Deliver, which check the stack and the shared cooldown, reparent
 * the item, start its flight and update both sides' lists and positions at once, without waiting
 * for the landing. Update runs the cooldown clock and places the full tag. GetMoney goes its own
 * way: it empties a whole pile in one call and destroys the objects as they land.
 */
#include "game/player/PlayerCarry.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/MaxTag.h"
#include "game/feedback/SoundControl.h"
#include "game/guidance/GuideArrow.h"
#include "game/guidance/TutorialCams.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/WorkerAnimations.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

constexpr float COOLDOWN = 0.05f;
constexpr float HAND_OFF_SECONDS = 0.3f;
constexpr float MONEY_FLIGHT_SECONDS = 0.75f;
constexpr float TAG_RISE = 0.4f;  // the "MAX" tag above the next item's place

}  // namespace

// A negative capacity is raised to 0 first: cast to size_t it would become a huge number and
// reserve would throw.
void PlayerCarry::Awake() {
    // The stacks grow up to their capacities; reserving now keeps pick-ups free of allocation.
    for (ProducerKind kind : PRODUCER_KINDS)
        ListOf(kind).reserve(static_cast<std::size_t>(std::max(maximumProducts[kind], 0)));
}

std::vector<Ref<GameObject>>& PlayerCarry::ListOf(ProducerKind kind) {
    return kind == ProducerKind::Hay         ? hayProductList
           : kind == ProducerKind::MilkCrate ? milkCrateList
                                             : milkPackList;
}

const std::vector<Ref<GameObject>>& PlayerCarry::ListOf(ProducerKind kind) const {
    return kind == ProducerKind::Hay         ? hayProductList
           : kind == ProducerKind::MilkCrate ? milkCrateList
                                             : milkPackList;
}

int PlayerCarry::CarriedCount() const {
    return static_cast<int>(hayProductList.size() + milkCrateList.size() + milkPackList.size());
}

void PlayerCarry::Update() {
    collectTime += world().time().deltaTime;
    ShowFull();
}

void PlayerCarry::ShowFull() {
    MaxTag* tag = maxTag.get();
    if (!tag) return;
    for (ProducerKind kind : PRODUCER_KINDS) {
        if (ListOf(kind).empty()) continue;
        const bool full = static_cast<int>(ListOf(kind).size()) >= maximumProducts[kind];
        tag->Show(full);
        // `pos` is already the place above the top item, since each pick-up raises it, so the tag
        // moves up and down with the stack.
        if (full) tag->transform().SetLocalPosition(pos[kind] + glm::vec3(0.0f, TAG_RISE, 0.0f));
        return;
    }
    tag->Show(false);
}

bool PlayerCarry::TakeTurn() {
    // Passing the test uses up the turn, so callers make it after the checks that should cost
    // nothing. At 0.02 s a frame, 0.02 and 0.04 are refused and 0.06 passes; the rest over 0.05 is
    // dropped.
    if (!(collectTime > COOLDOWN)) return false;
    collectTime = 0.0f;
    return true;
}

// A worker's animation is set again at once so that the new flag shows; for the player only the
// flag is stored, for the next ChangeAnimations to use. The player's collect sound goes with each
// pick-up, the send sound only with the delivery that empties the stack.
void PlayerCarry::ShowCarry(bool carrying) {
    if (isWorker) {
        if (auto* animation = gameObject().GetComponentInChildren<WorkerAnimations>()) {
            animation->carry = carrying;
            animation->ChangeAnimations("Walk");
        }
        return;
    }
    if (auto* animation = GetComponent<PlayerAnimation>()) animation->carry = carrying;
    if (SoundControl* player = sound.get())
        player->PlayOneShot(carrying ? player->collect : player->send, 0.125f);
}

bool PlayerCarry::HoldsOtherThan(ProducerKind kind) const {
    for (ProducerKind other : PRODUCER_KINDS)
        if (other != kind && !ListOf(other).empty()) return true;
    return false;
}

Tween& PlayerCarry::Flight(Tween& tween) const { return flightsSeen ? tween : tween.LandOnly(); }

void PlayerCarry::PickUp(ProducerKind kind, GameObject& item, ProduceObject& producer) {
    if (HoldsOtherThan(kind)) return;
    if (!producer.isActiveAndEnabled() || !TakeTurn()) return;
    std::vector<Ref<GameObject>>& list = ListOf(kind);
    if (static_cast<int>(list.size()) >= maximumProducts[kind]) {
        // A full hay stack still tells the tour; full crate and pack stacks tell nothing.
        if (kind == ProducerKind::Hay) ReportToTour(kind, false);
        return;
    }

    // The producer is told while its list still holds the item. The pop_back below removes the
    // last entry, so `item` must be that entry, or the wrong product leaves the list.
    producer.ChangeIndexAndPosition();
    Transform& moved = item.transform();
    moved.SetParent(&posParents[kind]->transform(), true);
    Tweens& tweens = Tweens::Of(world());
    Flight(tweens.LocalJump(moved, pos[kind], 1.0f, 1, HAND_OFF_SECONDS));
    Flight(tweens.LocalRotate(moved, glm::vec3(0.0f), HAND_OFF_SECONDS));
    // Keeps `pos` one item height above the top: with a height of 0.3 and a start at 0, items land
    // at 0, 0.3 and 0.6. Deliver takes the same height off again.
    pos[kind].y += yPos[kind];
    list.emplace_back(item);
    producer.productList.pop_back();
    ShowCarry(true);
    ReportToTour(kind, false);
}

void PlayerCarry::ReportToTour(ProducerKind kind, bool delivered) {
    if (isWorker) return;
    TutorialCams* tour = tutorialCams.get();
    if (!tour) return;
    switch (kind) {
        case ProducerKind::Hay:
            delivered ? tour->HaySend() : tour->GetHay();
            break;
        case ProducerKind::MilkCrate:
            delivered ? tour->SendCreate() : tour->GetCreate();
            break;
        case ProducerKind::MilkPack:
            delivered ? tour->SendPack() : tour->GetPack();
    }
    // The arrow points on to the next step's place: 1 after a hay pick-up up to 6 after a
    // pack delivery.
    if (GuideArrow* guide = arrow.get())
        guide->_index = 2 * static_cast<int>(kind) + (delivered ? 2 : 1);
}

void PlayerCarry::GetHay(GameObject& _object, ProduceObject& _producer) {
    PickUp(ProducerKind::Hay, _object, _producer);
}

void PlayerCarry::GetCrate(GameObject& _object, ProduceObject& _producer) {
    PickUp(ProducerKind::MilkCrate, _object, _producer);
}

void PlayerCarry::GetPack(GameObject& _object, ProduceObject& _producer) {
    PickUp(ProducerKind::MilkPack, _object, _producer);
}

// One body serves permits and the truck. The `if constexpr` branches are compiled only for the
// station type that has the members they use: the enabled test and MaximumControl for a permit,
// the money and the pack scaling for the truck.
template <typename Station>
void PlayerCarry::Deliver(ProducerKind kind, Station& station) {
    std::vector<Ref<GameObject>>& list = ListOf(kind);
    constexpr bool TRUCK = std::is_same_v<Station, TransportationManager>;
    if (list.empty()) return;
    if constexpr (!TRUCK)
        if (!station.isActiveAndEnabled()) return;
    if (!TakeTurn()) return;

    // Items leave from the top, so the places of those still carried stay right. The reference is
    // to the object itself and stays usable after the pop_back below.
    GameObject& item = *list.back();
    Transform& moved = item.transform();
    moved.SetParent(&station.posParent->transform(), true);
    Tweens& tweens = Tweens::Of(world());
    Flight(tweens.LocalJump(moved, station.pos[static_cast<std::size_t>(station.posIndex)], 1.0f, 1,
                            HAND_OFF_SECONDS));
    Flight(tweens.LocalRotate(moved, glm::vec3(0.0f), HAND_OFF_SECONDS));
    if constexpr (TRUCK) Flight(tweens.Scale(moved, milkPackScale, HAND_OFF_SECONDS));
    // The jump above needs the old index as this item's place; only then does the index move on,
    // and SetPositionIndexAndY works from the new one.
    ++station.posIndex;
    station.SetPositionIndexAndY();
    station.productList.emplace_back(item);
    pos[kind].y -= yPos[kind];
    list.pop_back();
    if constexpr (TRUCK) station.money->SpawnMoney();
    if (list.empty()) ShowCarry(false);
    ReportToTour(kind, true);
    // Comes last, when the station's list and index already count this item.
    if constexpr (!TRUCK) station.MaximumControl();
}

void PlayerCarry::SendHay(ProducePermit& permit) { Deliver(ProducerKind::Hay, permit); }

void PlayerCarry::SendCrate(ProducePermit& permit) { Deliver(ProducerKind::MilkCrate, permit); }

void PlayerCarry::SendPack(TransportationManager& transportation) {
    Deliver(ProducerKind::MilkPack, transportation);
}

void PlayerCarry::GetMoney(MoneyModelManager& moneyManager) {
    if (moneyManager.moneyList.empty()) return;
    if (SoundControl* player = sound.get()) player->PlayOneShot(player->moneyCollect, 0.125f);
    // The money lands one unit along the up direction from the carrier's first child. It is put
    // under that child's parent, so the child's local position holds for the money too.
    Transform& target = *transform().GetChild(0);
    Transform* targetParent = target.parent();
    glm::vec3 landing = target.localPosition() + target.up();
    Tweens& tweens = Tweens::Of(world());
    World& here = world();
    for (Ref<GameObject>& money : moneyManager.moneyList) moneys.push_back(money);
    // The pile is emptied before any flight starts, so a further call during the flights finds no
    // money and returns: no object is collected twice.
    moneyManager.moneyList.clear();
    for (Ref<GameObject>& money : moneys) {
        GameObject& flying = *money;
        flying.transform().SetParent(targetParent, true);
        moneyManager.RestartIndexAndPosition();
        // Called once per object at take-off, not on landing: three objects make three calls,
        // however their flights end.
        moneyManager.AddMoneyFromBank();
        // The callback runs after this method has returned, so it holds its own copy of the Ref,
        // which the clear below does not touch. It looks the object up again because that may be
        // gone by then.
        Flight(tweens.LocalJump(flying.transform(), landing, 1.0f, 2, MONEY_FLIGHT_SECONDS))
            .OnComplete([&here, money] {
                if (GameObject* arrived = money.get()) here.Destroy(*arrived);
            });
    }
    moneys.clear();
}
