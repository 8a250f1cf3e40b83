#include "content/bot/FarmReport.h"

#include <ostream>

#include "content/FarmSceneBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/expansion/PayInArea.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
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
    if (!levels_) {
        levels_ = world.FindObjectOfType<LevelManager>();
        level_ = levels_ ? levels_->level() : 0;
    } else if (levels_->level() != level_) {
        completions_.emplace_back(level_, world.time().time);
        level_ = levels_->level();
    }
    if (levels_) {
        int hired = world.store().GetInt(SaveKeys::WORKER);
        if (hired_ >= 0 && hired > hired_) hires_.emplace_back(hired, world.time().time);
        hired_ = hired;
    }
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

void FarmReport::PrintGrowth(World& world, std::ostream& out) const {
    SaveStore& store = world.store();
    if (LevelManager* levels = levels_.get()) out << "Level: " << levels->level() << "\n";
    int closed = static_cast<int>(world.FindObjectsOfType<PayInArea>().size());
    out << "Areas still closed: " << closed << "\n";
    if (WorkersManager* post = world.FindObjectOfType<WorkersManager>())
        out << "Workers: " << store.GetInt(SaveKeys::WORKER) << " of " << post->workers.size()
            << "\n";
    out << "Hay upgrade: level " << store.GetInt(SaveKeys::HAY_LEVEL, 1)
        << ", money upgrade: level " << store.GetInt(SaveKeys::INCREASE_LEVEL, 1) << "\n";
    for (const auto& [level, time] : completions_)
        out << LevelManager::LevelName(level) << " completed at " << static_cast<long>(time)
            << " s\n";
    for (const auto& [hired, time] : hires_)
        out << "Worker " << hired << " hired at " << static_cast<long>(time) << " s\n";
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
        out << FarmSceneBuilder::MONEY_PILE << ": " << pile->MoneyCount() << "\n";
    if (auto* truck = Seen<TransportationManager>(world, FarmSceneBuilder::TRUCK))
        out << FarmSceneBuilder::TRUCK << ": " << truck->productList.size() << " packs, "
            << truckTrips_ << " trips\n";
    PrintGrowth(world, out);
}
