/*
 * Turns the layout's positions, sizes and grids into scene objects with their gameplay components.
 * Both kinds of producing station go through AddProducer for the shared wiring and then add what
 * sets them apart: a farmer and a countdown, or a store with its permit. What has to be switched
 * on later is gathered in an Opening, which the caller must use, since nothing here opens a
 * station. The truck is different: none of its parts are switched off, and it is tied to a money
 * pile built just before it.
 */
#include "content/farm/StationBuilder.h"

#include "content/FarmSceneBuilder.h"
#include "content/TruckDrive.h"
#include "content/farm/FarmModels.h"
#include "content/farm/SignBuilder.h"
#include "content/scenery/FarmDetail.h"
#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/feedback/SirenAnim.h"
#include "game/player/FarmerAnimation.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace StationBuilder {
namespace {

using FarmModels::Machine;
using FarmModels::Standing;
using FarmModels::Tray;
using FarmParts::AddTrigger;
using SceneModels::Child;
using SceneModels::Model;
using SceneModels::Paint;
namespace Palette = FarmModels::Palette;

// A producer on `object`, which already stands at its place: its trigger, and one anchor per
// slot on the ground under "Slots" (its products stand centred on them). It stays off until
// the pay-in area of its station switches it on.
ProduceObject& AddProducer(World& world, GameObject& object, const FarmLayout::Producer& layout,
                           const char* producerName, Prefab product) {
    AddTrigger(object, layout.area.trigger);
    GameObject& slots = Child(world, object, "Slots");
    ProduceObject& producer = object.AddComponent<ProduceObject>();
    // Each slot is kept in two forms. The child under "Slots" is local to the object and flattened
    // to y = 0, while producer.pos is a world position that keeps the offset's height. With the
    // area at x = 10 and an offset of x = 1.5, the child sits at local 1.5 and pos holds 11.5. The
    // two agree only while the object stands at layout.area.position, unturned and unscaled.
    for (std::size_t i = 0; i < layout.grid.pos.size(); ++i) {
        glm::vec3 offset = layout.grid.pos[i];
        Child(world, slots, "Slot" + std::to_string(i), {offset.x, 0.0f, offset.z});
        producer.pos.push_back(layout.area.position + offset);
    }
    producer.produceObject = std::move(product);
    producer.maxProduct = layout.maxProduct;
    producer.yPos = layout.grid.yPos;
    producer.posParent = slots;
    producer.producerName = producerName;
    producer.idForSave = layout.idForSave;
    // A starting value: AddHayProducer replaces it with the layout's interval afterwards, while
    // AddInputStation leaves it at zero.
    producer.timeToSpawn = {0.0f};
    producer.SetEnabled(false);
    producer.maxTag = SignBuilder::AddGridMaxTag(world, object, layout.maxProduct, layout.grid.pos,
                                                 layout.grid.yPos);
    Tray(world, object, layout.area.trigger);
    return producer;
}

Ref<MoneyModelManager> AddMoneyPile(World& world, const FarmLayout::MoneyPile& layout,
                                    const FarmParts::Templates& templates) {
    GameObject& pileObject = world.CreateObject(FarmSceneBuilder::MONEY_PILE);
    pileObject.transform().SetLocalPosition(layout.area.position);
    AddTrigger(pileObject, layout.area.trigger);
    Tray(world, pileObject, layout.area.trigger);
    MoneyModelManager& pile = pileObject.AddComponent<MoneyModelManager>();
    pile.moneyObject = templates.money;
    pile.yPos = layout.grid.yPos;
    // The grid is handed over in local places, as it is for a station's store and the truck's
    // load; only a producer gets its area's position added.
    pile.pos = layout.grid.pos;
    pile.posParent = Child(world, pileObject, "Money");
    pile.moneyID = layout.moneyID;
    return pile;
}

// The truck's body: chassis, wheels, cab and bed, and the siren on the cab.
void AddTruckBody(World& world, GameObject& body) {
    FarmDetail::Truck(world, body);
    GameObject& siren = Model(world, body, "Siren", Mesh::Beacon, Palette::DARK, {0.0f, 2.1f, 1.4f},
                              glm::vec3(0.35f));
    // Appended behind the material Model has set, so the beacon has a second one.
    siren.GetComponent<MeshRenderer>()->sharedMaterials.push_back(Paint(Palette::PAD_EDGE));
    siren.AddComponent<SirenAnim>().animTime = 0.4f;
}

}  // namespace

FarmerAnimation& Farmer(World& world, const std::string& name, glm::vec3 position,
                        glm::vec4 shirt) {
    // The holder carries the name and the place, the figure below it carries the animation. The
    // returned component therefore sits one level down, and hiding the whole farmer means going up
    // to the parent.
    GameObject& holder = world.CreateObject(name);
    holder.transform().SetLocalPosition(position);
    GameObject& farmer = SceneModels::Figure(world, holder, "Figure", shirt);
    FarmDetail::StrawHat(world, farmer);
    return farmer.AddComponent<FarmerAnimation>();
}

Opening AddHayProducer(World& world, const FarmLayout::HayProducer& layout, int line,
                       Ref<Text> timerText, const FarmParts::Templates& templates) {
    using FarmSceneBuilder::Numbered;
    GameObject& object = world.CreateObject(Numbered(FarmSceneBuilder::HAY_PRODUCER, line));
    object.transform().SetLocalPosition(layout.producer.area.position);
    ProduceObject& producer =
        AddProducer(world, object, layout.producer, "HayProducer", templates.hayBale);
    producer.timeToSpawn = {layout.timeToSpawn};
    producer.timerText = timerText;
    GameObject& machine = Machine(world, object, {0.0f, 0.0f, 2.6f}, Palette::HAY, Palette::WOOD);
    machine.SetActive(false);
    FarmerAnimation& farmer =
        Farmer(world, Numbered("HayFarmer", line), layout.farmer, Palette::FARMER_SHIRT);
    // Hides the holder and with it the figure. The same holder goes into `shown`, so switching
    // that on brings back the whole farmer.
    farmer.gameObject().transform().parent()->gameObject().SetActive(false);
    producer.farmerAnim = farmer;

    Opening opening;
    opening.producer = producer;
    opening.shown = {Ref<GameObject>(machine),
                     Ref<GameObject>(farmer.gameObject().transform().parent()->gameObject())};
    opening.blockedCentre = layout.producer.area.position;
    opening.blockedSize = layout.producer.area.trigger;
    // Here the producer sits on the station object itself, so the trigger AddProducer made is also
    // the one the opening switches on. In an input station the two are separate colliders on
    // separate objects.
    BoxCollider* trigger = object.GetComponent<BoxCollider>();
    trigger->SetEnabled(false);
    opening.workingTrigger = trigger;
    return opening;
}

Opening AddInputStation(World& world, const FarmLayout::InputStation& layout,
                        const std::string& stationName, const std::string& producerName,
                        const char* producerKind, Prefab product, glm::vec4 mark) {
    GameObject& object = world.CreateObject(stationName);
    object.transform().SetLocalPosition(layout.area.position);
    // The parent already stands at the station's position, so the local place is the difference: a
    // station at x = 4 and a producer at x = 10 give 6. This child has to be made before "Stored"
    // to stay the station's first child.
    GameObject& made =
        Child(world, object, producerName, layout.producer.area.position - layout.area.position);
    ProduceObject& producer =
        AddProducer(world, made, layout.producer, producerKind, std::move(product));
    GameObject& machine = Machine(world, made, {0.0f, 0.0f, 2.4f}, Palette::METAL, mark);
    machine.SetActive(false);
    BoxCollider& trigger = AddTrigger(object, layout.area.trigger);
    trigger.SetEnabled(false);
    ProducePermit& station = object.AddComponent<ProducePermit>();
    station.yPos = layout.grid.yPos;
    station.pos = layout.grid.pos;
    station.posParent = Child(world, object, "Stored");
    station.destroyTime = layout.destroyTime;
    // The same string that AddProducer received as the producer's name, so station and producer
    // carry one name.
    station.permitName = producerKind;
    station.max = layout.max;
    station.SetEnabled(false);
    station.maxTag =
        SignBuilder::AddGridMaxTag(world, object, layout.max, layout.grid.pos, layout.grid.yPos);
    Tray(world, object, layout.area.trigger);

    // The building site covers both the station's and its producer's spots.
    glm::vec3 from = layout.area.position, to = layout.producer.area.position;
    // The larger half-extent on each axis is added on both sides of the distance between the two
    // spots. A 4 by 3 trigger at (0, 0) and a 2 by 5 one at (6, 0) give half = (2, 2.5), so the
    // site is centred at (3, 0) and measures 10 by 5, which holds both.
    glm::vec2 half = glm::max(layout.area.trigger, layout.producer.area.trigger) * 0.5f;
    Opening opening;
    opening.producer = producer;
    opening.permit = station;
    opening.shown.emplace_back(machine);
    opening.blockedCentre = (from + to) * 0.5f;
    opening.blockedSize = {std::abs(to.x - from.x) + 2.0f * half.x,
                           std::abs(to.z - from.z) + 2.0f * half.y};
    opening.workingTrigger = trigger;
    return opening;
}

BuiltTruck AddTruck(World& world, const FarmLayout& farm, const FarmParts::Templates& templates) {
    BuiltTruck built;
    built.pile = AddMoneyPile(world, farm.truck.moneyPile, templates);

    GameObject& object = world.CreateObject(FarmSceneBuilder::TRUCK);
    object.transform().SetLocalPosition(farm.truck.area.position);
    AddTrigger(object, farm.truck.area.trigger);
    TransportationManager& truck = object.AddComponent<TransportationManager>();
    truck.yPos = farm.truck.grid.yPos;
    truck.pos = farm.truck.grid.pos;
    truck.posParent = Child(world, object, "Load");
    truck.max = farm.truck.max;
    truck.anim = object.AddComponent<Animator>();
    truck.money = built.pile;

    GameObject& body = Child(world, object, "Body");
    AddTruckBody(world, body);
    // The drive shares the load's parent and the Animator with the manager, so it is wired after
    // both have been set there.
    TruckDrive& drive = object.AddComponent<TruckDrive>();
    drive.body = body;
    drive.load = truck.posParent;
    drive.animator = truck.anim;
    built.truck = truck;
    return built;
}

}  // namespace StationBuilder
