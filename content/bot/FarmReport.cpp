/*
 * Gathers a run's history frame by frame and writes it at the end beside the farm's present state.
 * Watch compares the level, the hire count and the truck's flag with what the last call saw, so it
 * has to run often enough to catch each change. The tallies belong to the report, not to the farm,
 * so they carry on when one farm scene replaces another. Print alters none of them and reads the
 * rest from the farm and the store.
 */
#include "content/bot/FarmReport.h"

#include <ostream>

#include "content/FarmSceneBuilder.h"
#include "content/farm/FarmHandle.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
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

void FarmReport::Watch(World& world) {
    if (!farm_) farm_ = world.FindObjectOfType<FarmHandle>();
    if (!farm_) return;
    const BuiltFarm& farm = farm_->farm;
    // A level manager not seen before only sets the baseline, so a farm that starts at level 3
    // records nothing yet. Once level() differs, the old number, 3, is stored as completed.
    if (!levels_) {
        levels_ = farm.levels;
        level_ = levels_ ? levels_->level() : 0;
    } else if (levels_->level() != level_) {
        completions_.emplace_back(level_, world.time().time);
        level_ = levels_->level();
    }
    if (levels_) WatchHires(world, farm);
    if (!truck_) {
        truck_ = farm.truck;
        if (!truck_) return;
        // A truck not seen before is taken as standing, so one already away at first sight counts
        // as a trip on this same call.
        away_ = false;
    }
    // Only the step from standing to away counts: isGo read as false, true, true, false, true
    // gives two trips.
    bool away = truck_->isGo;
    if (away && !away_) ++truckTrips_;
    away_ = away;
}

// The saved worker count grows only at a hire post's hire, so the store is read again only
// once the post's hires changed (or another post stands).
void FarmReport::WatchHires(World& world, const BuiltFarm& farm) {
    const WorkersManager* post = farm.post.get();
    const int postHires = post ? post->hiresHere() : 0;
    // A negative hired_ means the store was never read, which forces the first read even with no
    // post.
    if (hired_ >= 0 && farm.post == post_ && postHires == postHires_) return;
    post_ = farm.post;
    postHires_ = postHires;
    int hired = world.store().GetInt(SaveKeys::WORKER);
    // The first read is only a baseline. After it a rise from 1 to 3 between reads makes one
    // entry, for worker 3, and a fall makes none but becomes the new baseline.
    if (hired_ >= 0 && hired > hired_) hires_.emplace_back(hired, world.time().time);
    hired_ = hired;
}

void FarmReport::PrintGrowth(World& world, const BuiltFarm& farm, std::ostream& out) const {
    SaveStore& store = world.store();
    if (LevelManager* levels = levels_.get()) out << "Level: " << levels->level() << "\n";
    out << "Areas still closed: " << farm.AreasLeft().size() << "\n";
    if (WorkersManager* post = farm.post.get())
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
    // Looks the farm up itself when Watch has not run or its farm has gone.
    const FarmHandle* handle = farm_ ? farm_.get() : world.FindObjectOfType<FarmHandle>();
    MoneyManager* wallet = handle ? handle->farm.wallet.get() : nullptr;
    // Without a farm or its wallet the report ends after the scene's name.
    if (!wallet) return;
    const BuiltFarm& farm = handle->farm;
    out << "Wallet: " << (wallet->moneyText ? wallet->moneyText->text : "") << "\n";
    const BuiltLine& first = farm.lines.front();
    using namespace FarmSceneBuilder;
    for (const auto& [name, producer] :
         {std::pair{HAY_PRODUCER, first.hay}, std::pair{MILK_CRATE_PRODUCER, first.crates},
          std::pair{MILK_PACK_PRODUCER, first.packs}})
        if (producer) out << name << ": " << producer->productList.size() << "\n";
    for (const auto& [name, station] : {std::pair{MILK_CRATE_STATION, first.crateStation},
                                        std::pair{MILK_PACK_STATION, first.packStation}})
        if (station) out << name << ": " << station->productList.size() << "\n";
    if (MoneyModelManager* pile = farm.pile.get())
        out << MONEY_PILE << ": " << pile->MoneyCount() << "\n";
    if (TransportationManager* truck = farm.truck.get())
        out << TRUCK << ": " << truck->productList.size() << " packs, " << truckTrips_
            << " trips\n";
    PrintGrowth(world, farm, out);
}
