// What a player sees of the farm, for the end of a headless run: the wallet's text, the count
// on every producer, station and pile, how often the truck has driven off, the level, the open
// areas, the workers hired, the upgrade levels and the game time at which each level of the
// run was completed.
#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

struct BuiltFarm;
class FarmHandle;
class LevelManager;
class TransportationManager;
class WorkersManager;
class World;

class FarmReport {
public:
    // Call after every frame: counts the truck's departures.
    void Watch(World& world);
    int truckTrips() const { return truckTrips_; }
    void Print(World& world, std::ostream& out) const;

private:
    void PrintGrowth(World& world, const BuiltFarm& farm, std::ostream& out) const;
    void WatchHires(World& world, const BuiltFarm& farm);

    Ref<FarmHandle> farm_;  // the farm scene watched; absent once that scene goes
    Ref<TransportationManager> truck_;
    bool away_ = false;
    int truckTrips_ = 0;
    Ref<LevelManager> levels_;
    int level_ = 0;
    std::vector<std::pair<int, double>> completions_;
    int hired_ = -1;
    Ref<WorkersManager> post_;  // the hire post whose hires were last seen
    int postHires_ = 0;
    std::vector<std::pair<int, double>> hires_;  // (workers hired, game time)
};
