// The farm's stations: the hay producer with its farmer, the input stations with their
// producers, and the truck with its money pile. A station stays closed (its machine, farmer
// and trigger off) until the pay-in area its `Opening` describes switches it on.
#pragma once

#include <string>
#include <vector>

#include "content/FarmLayout.h"
#include "content/farm/FarmParts.h"

class Collider;
class FarmerAnimation;
class MoneyModelManager;
class ProduceObject;
class ProducePermit;
class Text;
class TransportationManager;

namespace StationBuilder {

// The objects a station's area switches when it opens.
struct Opening {
    Ref<ProduceObject> producer;
    Ref<ProducePermit> permit;           // none for the hay producer
    std::vector<Ref<GameObject>> shown;  // the machine and the farmer, off until then
    glm::vec3 blockedCentre{0.0f};       // the closed station's footprint
    glm::vec2 blockedSize{1.0f};
    Ref<Collider> workingTrigger;  // the station's trigger, off until then
};

// The truck that takes the packs away and the pile where their money lands.
struct BuiltTruck {
    Ref<TransportationManager> truck;
    Ref<MoneyModelManager> pile;
};

// A farmer standing at `position` under a holder object of that name.
FarmerAnimation& Farmer(World& world, const std::string& name, glm::vec3 position, glm::vec4 shirt);

// The hay producer of line `line`, whose countdown shows in `timerText` (line 0 only).
Opening AddHayProducer(World& world, const FarmLayout::HayProducer& layout, int line,
                       Ref<Text> timerText, const FarmParts::Templates& templates);

// An input station with its producer as its first child.
Opening AddInputStation(World& world, const FarmLayout::InputStation& layout,
                        const std::string& stationName, const std::string& producerName,
                        const char* producerKind, Prefab product, glm::vec4 mark);

// The truck drives off east and comes back; its siren flashes on the cab.
BuiltTruck AddTruck(World& world, const FarmLayout& farm, const FarmParts::Templates& templates);

}  // namespace StationBuilder
