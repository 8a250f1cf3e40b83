#include "content/bot/FarmReport.h"

#include <ostream>

#include "content/FarmSceneBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

template <typename T>
T* Seen(World& world, const char* name) {
    GameObject* object = world.Find(name);
    return object ? object->GetComponentInChildren<T>() : nullptr;
}

}  // namespace

void FarmReport::Watch(World& world) {
    if (!truck_) {
        GameObject* truck = world.Find(FarmSceneBuilder::TRUCK);
        if (!truck) return;
        truck_ = truck->GetComponent<TransportationManager>();
        away_ = false;
    }
    bool away = truck_->isGo;
    if (away && !away_) ++truckTrips_;
    away_ = away;
}

void FarmReport::Print(World& world, std::ostream& out) const {
    out << "Scene: " << world.scenes().activeSceneName() << "\n";
    MoneyManager* wallet = Seen<MoneyManager>(world, FarmSceneBuilder::WALLET);
    if (!wallet) return;
    out << "Wallet: " << (wallet->moneyText ? wallet->moneyText->text : "") << "\n";
    for (const char* name : {FarmSceneBuilder::HAY_PRODUCER, FarmSceneBuilder::MILK_CRATE_PRODUCER,
                             FarmSceneBuilder::MILK_PACK_PRODUCER})
        if (GameObject* object = world.Find(name))
            out << name << ": " << object->GetComponent<ProduceObject>()->productList.size()
                << "\n";
    for (const char* name :
         {FarmSceneBuilder::MILK_CRATE_STATION, FarmSceneBuilder::MILK_PACK_STATION})
        if (GameObject* object = world.Find(name))
            out << name << ": " << object->GetComponent<ProducePermit>()->productList.size()
                << "\n";
    if (auto* pile = Seen<MoneyModelManager>(world, FarmSceneBuilder::MONEY_PILE))
        out << FarmSceneBuilder::MONEY_PILE << ": " << pile->moneyList.size() << "\n";
    if (auto* truck = Seen<TransportationManager>(world, FarmSceneBuilder::TRUCK))
        out << FarmSceneBuilder::TRUCK << ": " << truck->productList.size() << " packs, "
            << truckTrips_ << " trips\n";
}
