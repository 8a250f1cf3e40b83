/*
 * Picks one goal per frame and turns the arrow to it over the ground. Update hides the arrow until
 * the tour's key is saved, then asks Choose, which looks at the carried stacks first and at the
 * closed areas only when no delivery place results. The choice is made anew in each frame, so
 * nothing has to tell the pointer that stacks, stations or the wallet changed.
 */
#include "game/guidance/NextGoalPointer.h"

#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/expansion/PayInArea.h"
#include "game/flow/SaveKeys.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

void NextGoalPointer::Update() {
    GameObject* shown = arrow.get();
    if (!shown) return;
    // The tour guides the first run; the pointer takes over once it is done.
    GameObject* goal = world().store().HasKey(SaveKeys::TUTORIAL) ? Choose() : nullptr;
    glm::vec3 way(0.0f);
    if (goal) {
        way = goal->transform().position() - transform().position();
        // With the height dropped, the arrow turns only about the vertical and the reach is
        // measured along the ground.
        way.y = 0.0f;
        // This also keeps a zero vector from the normalize below, which would give NaN.
        if (glm::length(way) < REACHED) goal = nullptr;
    }
    target_ = goal ? Ref<GameObject>(*goal) : Ref<GameObject>();
    if (shown->activeSelf() != (goal != nullptr)) shown->SetActive(goal != nullptr);
    if (goal)
        shown->transform().SetRotation(
            glm::quatLookAtLH(glm::normalize(way), glm::vec3(0.0f, 1.0f, 0.0f)));
}

GameObject* NextGoalPointer::Choose() const {
    const PlayerCarry* carry = player.get();
    if (!carry) return nullptr;
    GameObject* delivery = nullptr;
    if (!carry->hayProductList.empty()) delivery = NearestStation("MilkCrateProducer");
    // The stacks are tested along the chain and a later one overwrites the result, even with null
    // when no open station takes crates.
    if (!carry->milkCrateList.empty()) delivery = NearestStation("MilkPackProducer");
    if (TransportationManager* loading = truck.get(); loading && !carry->milkPackList.empty())
        delivery = &loading->gameObject();
    // Products no open station takes yet: the area to pay for is next.
    return delivery ? delivery : CheapestAffordableArea();
}

GameObject* NextGoalPointer::NearestStation(const char* takes) const {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<ProducePermit>& station : stations) {
        ProducePermit* open = station.get();
        if (!open || !open->isActiveAndEnabled() || open->permitName != takes) continue;
        const float distance = glm::distance(open->transform().position(), transform().position());
        if (distance < best) {
            best = distance;
            nearest = &open->gameObject();
        }
    }
    return nearest;
}

GameObject* NextGoalPointer::CheapestAffordableArea() const {
    const MoneyManager* money = wallet.get();
    if (!money) return nullptr;
    PayInArea* cheapest = nullptr;
    for (const Ref<PayInArea>& area : areas) {
        PayInArea* closed = area.get();
        if (!closed || closed->opened() || !money->CheckMoney(closed->price)) continue;
        // Strictly lower, so of equal prices the first in `areas` wins: 50, 30, 30 gives the
        // second entry.
        if (!cheapest || closed->price < cheapest->price) cheapest = closed;
    }
    if (!cheapest) return nullptr;
    GameObject* pad = cheapest->pad.get();
    return pad ? pad : &cheapest->gameObject();
}
