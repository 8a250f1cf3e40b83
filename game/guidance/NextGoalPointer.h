// The light pointer after the first-run tour: an arrow on the ground round the farmer that
// points at the next thing to do. With products in hand it points at the open station that
// takes them (hay to a crate barn, crates to a dairy, packs to the truck); otherwise at the
// cheapest closed area the wallet can pay. It never holds the farmer, shows nothing while
// the tour runs or while there is nothing to point at, and goes once its target is reached.
#pragma once

#include <vector>

#include "engine/core/Component.h"

class MoneyManager;
class PayInArea;
class PlayerCarry;
class ProducePermit;
class TransportationManager;

class NextGoalPointer : public Component {
public:
    static constexpr float REACHED = 2.5f;  // metres from the target at which the arrow goes

    Ref<PlayerCarry> player;
    Ref<MoneyManager> wallet;
    Ref<GameObject> arrow;  // the arrow's model; turned towards the target, shown only with one
    std::vector<Ref<PayInArea>> areas;
    std::vector<Ref<ProducePermit>> stations;
    Ref<TransportationManager> truck;

    // What the arrow points at now; none while it is hidden.
    GameObject* target() const { return target_.get(); }

    void Update() override;

private:
    Ref<GameObject> target_;

    GameObject* Choose() const;
    GameObject* NearestStation(const char* takes) const;
    GameObject* CheapestAffordableArea() const;
};
