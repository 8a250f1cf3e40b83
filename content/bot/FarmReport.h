// What a player sees of the farm, for the end of a headless run: the wallet's text, the count
// on every producer, station and pile, and how often the truck has driven off.
#pragma once

#include <iosfwd>

#include "engine/core/Ref.h"

class World;
class TransportationManager;

class FarmReport {
public:
    // Call after every frame: counts the truck's departures.
    void Watch(World& world);
    int truckTrips() const { return truckTrips_; }
    void Print(World& world, std::ostream& out) const;

private:
    Ref<TransportationManager> truck_;
    bool away_ = false;
    int truckTrips_ = 0;
};
