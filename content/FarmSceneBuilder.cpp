// [SECTION] index
// - Models: the look of every object, made of the window's solids
// - Products and effects: the templates that stations and pay-in areas copy
// - Stations: producers, input stations, the truck and its money pile
// - Pay-in areas: the area that opens each station, and the fences
// - Upgrades and the hiring post, with their dialogs and the workers
// - The player, the tour and the guide arrow
// - Props, the ground and the UI
#include "content/FarmSceneBuilder.h"

#include <array>
#include <string>

#include "content/FarmHud.h"
#include "content/FarmSigns.h"
#include "content/SceneModels.h"
#include "content/TruckDrive.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/feedback/DestroyAfterStart.h"
#include "game/feedback/Oscillator.h"
#include "game/feedback/PatrolControl.h"
#include "game/feedback/PatrolPath.h"
#include "game/feedback/SirenAnim.h"
#include "game/feedback/SoundControl.h"
#include "game/feedback/SoundOnOff.h"
#include "game/feedback/VibrationOnOff.h"
#include "game/flow/LevelManager.h"
#include "game/guidance/GuideArrow.h"
#include "game/guidance/TutorialCams.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "game/player/WorkerAnimations.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace FarmSceneBuilder {
namespace {

using SceneModels::Child;
using SceneModels::Figure;
using SceneModels::Model;
using SceneModels::Paint;

// The farm's colours: bright and friendly, each kind of thing told apart at a glance. Besides
// the ones every scene shares, these are its own.
namespace Palette {
using namespace SceneModels::Palette;
constexpr glm::vec4 CRATE{0.22f, 0.50f, 0.92f, 1.0f};
constexpr glm::vec4 PACK{0.95f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 MONEY{0.30f, 0.82f, 0.38f, 1.0f};
constexpr glm::vec4 WOOD{0.62f, 0.42f, 0.26f, 1.0f};
constexpr glm::vec4 BARN{0.82f, 0.26f, 0.22f, 1.0f};
constexpr glm::vec4 METAL{0.72f, 0.76f, 0.80f, 1.0f};
constexpr glm::vec4 DARK{0.20f, 0.22f, 0.26f, 1.0f};
constexpr glm::vec4 TRUCK{0.90f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 GLASS{0.65f, 0.85f, 0.95f, 1.0f};
constexpr glm::vec4 PAD{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 PAD_EDGE{0.98f, 0.62f, 0.15f, 1.0f};
constexpr glm::vec4 LEAVES{0.20f, 0.58f, 0.25f, 1.0f};
constexpr glm::vec4 ROCK{0.60f, 0.60f, 0.62f, 1.0f};
constexpr glm::vec4 BADGE{1.0f, 0.84f, 0.10f, 1.0f};
constexpr glm::vec4 PANEL{1.0f, 0.98f, 0.92f, 1.0f};
constexpr glm::vec4 GREEN_BUTTON{0.30f, 0.75f, 0.30f, 1.0f};
constexpr glm::vec4 GREY_BUTTON{0.62f, 0.62f, 0.64f, 1.0f};
constexpr glm::vec4 INK{0.18f, 0.16f, 0.14f, 1.0f};
constexpr glm::vec4 WHITE{1.0f};
// Each worker wears the same shirt, unlike any character's.
constexpr glm::vec4 WORKER_SHIRT{1.0f, 0.78f, 0.15f, 1.0f};
}  // namespace Palette

// [SECTION] Models

// A solid standing on the ground under `parent` (its base at the parent's height).
GameObject& Standing(World& world, GameObject& parent, const std::string& name, Mesh mesh,
                     glm::vec4 color, glm::vec3 groundPosition, glm::vec3 size) {
    return Model(world, parent, name, mesh, color,
                 groundPosition + glm::vec3(0.0f, size.y * 0.5f, 0.0f), size);
}

Text& WorldText(World& world, GameObject& parent, const std::string& name, glm::vec3 local,
                std::string text, float height, glm::vec4 color = Palette::WHITE) {
    Text& label = Child(world, parent, name, local).AddComponent<Text>();
    label.inWorld = true;
    label.text = std::move(text);
    label.size = {height * 4.0f, height};
    label.color = color;
    return label;
}

// A barn-like machine behind a station's grid, with a roof and a coloured sign of its product.
GameObject& Machine(World& world, GameObject& parent, glm::vec3 where, glm::vec4 wall,
                    glm::vec4 mark) {
    GameObject& machine = Child(world, parent, "Model", where);
    Standing(world, machine, "Walls", Mesh::Box, wall, {0.0f, 0.0f, 0.0f}, {3.2f, 2.0f, 1.6f});
    Model(world, machine, "Roof", Mesh::Box, Palette::ROOF, {0.0f, 2.15f, 0.0f},
          {3.5f, 0.3f, 1.9f});
    Model(world, machine, "Mark", Mesh::Box, mark, {0.0f, 1.2f, -0.82f}, {1.0f, 0.6f, 0.05f});
    return machine;
}

// A low wooden tray under a station's stored items.
void Tray(World& world, GameObject& parent, glm::vec2 size) {
    Standing(world, parent, "Tray", Mesh::Box, Palette::WOOD, glm::vec3(0.0f),
             {size.x * 0.6f, 0.08f, size.y * 0.6f});
}

// [SECTION] Products and effects

// A product object: a root that stations and carriers move, with its model sized beneath it,
// so that scaling the root (a pack on the truck) keeps the model's proportions.
Prefab ProductPrefab(std::string name, glm::vec3 size, glm::vec4 color, glm::vec4 band) {
    return [name = std::move(name), size, color, band](World& world) -> GameObject& {
        GameObject& root = world.CreateObject(name);
        GameObject& model = Model(world, root, "Model", Mesh::Box, color, glm::vec3(0.0f), size);
        // A band round the middle tells the kinds apart also at a distance.
        Model(world, model, "Band", Mesh::Box, band, glm::vec3(0.0f), {1.02f, 0.25f, 1.02f});
        return root;
    };
}

// A burst of confetti that flies out and removes itself.
Prefab ConfettiPrefab() {
    return [](World& world) -> GameObject& {
        GameObject& root = world.CreateObject("Confetti");
        Tweens& tweens = Tweens::Of(world);
        for (int i = 0; i < 16; ++i) {
            float angle = static_cast<float>(i) * 0.3927f;
            glm::vec4 color = Palette::SHIRTS[static_cast<std::size_t>(i) % 4];
            GameObject& piece = Model(world, root, "Piece", Mesh::Box, color, glm::vec3(0.0f),
                                      glm::vec3(0.15f, 0.15f, 0.04f));
            glm::vec3 landing{std::cos(angle) * 1.6f, -0.9f, std::sin(angle) * 1.6f};
            tweens.LocalJump(piece.transform(), landing, 1.5f, 1, 1.0f);
            tweens.LocalRotate(piece.transform(), glm::vec3(180.0f, 90.0f * (i % 3), 0.0f), 1.0f);
        }
        root.AddComponent<DestroyAfterStart>().destroyTime = 1.2f;
        return root;
    };
}

struct Templates {
    Prefab hayBale, milkCrate, milkPack, money, confetti;
};

// [SECTION] Stations

BoxCollider& AddTrigger(GameObject& object, glm::vec2 size) {
    BoxCollider& trigger = object.AddComponent<BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({size.x, 2.0f, size.y});
    return trigger;
}

BoxCollider& AddBlocker(GameObject& object, glm::vec2 size, glm::vec3 center = glm::vec3(0.0f)) {
    BoxCollider& blocker = object.AddComponent<BoxCollider>();
    blocker.SetSize({size.x, 2.0f, size.y});
    blocker.SetCenter(center);
    return blocker;
}

template <typename T>
T& UiElementOn(GameObject& object, glm::vec2 position, glm::vec2 size) {
    T& element = object.AddComponent<T>();
    element.position = position;
    element.size = size;
    return element;
}

FarmerAnimation& Farmer(World& world, const std::string& name, glm::vec3 position,
                        glm::vec4 shirt) {
    GameObject& holder = world.CreateObject(name);
    holder.transform().SetLocalPosition(position);
    GameObject& farmer = Figure(world, holder, "Figure", shirt);
    return farmer.AddComponent<FarmerAnimation>();
}

// A producer on `object`, which already stands at its place: its trigger, and one anchor per
// slot on the ground under "Slots" (its products stand centred on them). It stays off until
// the pay-in area of its station switches it on.
ProduceObject& AddProducer(World& world, GameObject& object, const FarmLayout::Producer& layout,
                           const char* producerName, Prefab product) {
    AddTrigger(object, layout.area.trigger);
    GameObject& slots = Child(world, object, "Slots");
    ProduceObject& producer = object.AddComponent<ProduceObject>();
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
    producer.timeToSpawn = {0.0f};
    producer.SetEnabled(false);
    producer.maxTag = FarmSigns::AddGridMaxTag(world, object, layout.maxProduct, layout.grid.pos,
                                               layout.grid.yPos);
    Tray(world, object, layout.area.trigger);
    return producer;
}

// The objects a station's area switches when it opens.
struct Opening {
    Ref<ProduceObject> producer;
    Ref<ProducePermit> permit;
    std::vector<Ref<GameObject>> shown;  // the machine and the farmer, off until then
    glm::vec3 blockedCentre{0.0f};       // the closed station's footprint
    glm::vec2 blockedSize{1.0f};
    Ref<Collider> workingTrigger;  // the station's trigger, off until then
};

// An input station with its producer as its first child; both stay off until their area opens,
// which `opening` is filled for.
ProducePermit& AddInputStation(World& world, const FarmLayout::InputStation& layout,
                               const std::string& stationName, const std::string& producerName,
                               const char* producerKind, Prefab product, glm::vec4 mark,
                               Opening& opening) {
    GameObject& object = world.CreateObject(stationName);
    object.transform().SetLocalPosition(layout.area.position);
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
    station.permitName = producerKind;
    station.max = layout.max;
    station.SetEnabled(false);
    station.maxTag =
        FarmSigns::AddGridMaxTag(world, object, layout.max, layout.grid.pos, layout.grid.yPos);
    Tray(world, object, layout.area.trigger);

    // The building site covers both the station's and its producer's spots.
    glm::vec3 from = layout.area.position, to = layout.producer.area.position;
    glm::vec2 half = glm::max(layout.area.trigger, layout.producer.area.trigger) * 0.5f;
    opening.producer = producer;
    opening.permit = station;
    opening.shown.emplace_back(machine);
    opening.blockedCentre = (from + to) * 0.5f;
    opening.blockedSize = {std::abs(to.x - from.x) + 2.0f * half.x,
                           std::abs(to.z - from.z) + 2.0f * half.y};
    opening.workingTrigger = trigger;
    return station;
}

struct Shared {
    Ref<SoundControl> sound;
    Ref<LevelManager> levels;
    Templates templates;
};

// [SECTION] Pay-in areas

// The pad the player pays on, with its price sign: a flat marker with an orange edge.
GameObject& Pad(World& world, GameObject& area, glm::vec2 size) {
    GameObject& pad = Child(world, area, "Pad");
    Standing(world, pad, "Edge", Mesh::Box, Palette::PAD_EDGE, glm::vec3(0.0f),
             {size.x, 0.04f, size.y});
    Standing(world, pad, "Face", Mesh::Box, Palette::PAD, {0.0f, 0.01f, 0.0f},
             {size.x - 0.3f, 0.04f, size.y - 0.3f});
    return pad;
}

template <typename Area>
Area& PayInOn(GameObject& object, const FarmLayout::PayIn& payIn, const Shared& shared,
              GameObject& pad, Text& sign) {
    Area& area = object.AddComponent<Area>();
    area.price = payIn.price;
    area.priceText = sign;
    area.openFX = shared.templates.confetti;
    area.billFX = FarmSigns::BillPrefab();
    area.pad = pad;
    area.id = payIn.id;
    area.sound = shared.sound;
    area.levelManager = shared.levels;
    return area;
}

Ref<ContactedToOpen> AddStationArea(World& world, const std::string& name,
                                    const FarmLayout::PayIn& payIn, const Opening& opening,
                                    FarmSigns::Opens opens, const Shared& shared) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetLocalPosition(payIn.pad.position);
    AddTrigger(object, payIn.pad.trigger);
    GameObject& pad = Pad(world, object, payIn.pad.trigger);
    Text& sign = WorldText(world, pad, "Price", {0.0f, 0.3f, 0.0f}, "", 90.0f);
    FarmSigns::AddPadIcon(world, pad, payIn.pad.trigger, opens);

    // Until it opens, the station is fenced off as a building site.
    GameObject& site = world.CreateObject(name + "Site");
    site.transform().SetLocalPosition(opening.blockedCentre);
    BoxCollider& blocker = AddBlocker(site, opening.blockedSize);
    for (float side : {-0.5f, 0.5f}) {
        Standing(world, site, "Rail", Mesh::Box, Palette::WOOD,
                 {0.0f, 0.5f, side * opening.blockedSize.y}, {opening.blockedSize.x, 0.15f, 0.1f});
        Standing(world, site, "Rail", Mesh::Box, Palette::WOOD,
                 {side * opening.blockedSize.x, 0.5f, 0.0f}, {0.1f, 0.15f, opening.blockedSize.y});
    }

    ContactedToOpen& area = PayInOn<ContactedToOpen>(object, payIn, shared, pad, sign);
    area.openObjects = opening.shown;
    area.closeObjects = {Ref<GameObject>(pad), Ref<GameObject>(site)};
    area.produceObject = opening.producer;
    area.producePermit = opening.permit;
    area.colliders = {Ref<Collider>(blocker), opening.workingTrigger};
    return area;
}

// A fence round a part still closed, with its pad and sign on the open side.
void AddFence(World& world, const FarmLayout::Fence& layout, int index, const Shared& shared) {
    GameObject& object = world.CreateObject("Fence" + std::to_string(index));
    object.transform().SetLocalPosition(layout.position);
    AddBlocker(object, layout.size);
    BoxCollider& trigger = AddTrigger(object, layout.payIn.pad.trigger);
    trigger.SetCenter(layout.payIn.pad.position - layout.position);
    bool alongX = layout.size.x >= layout.size.y;
    float length = alongX ? layout.size.x : layout.size.y;
    glm::vec3 rail = alongX ? glm::vec3{length, 0.12f, 0.12f} : glm::vec3{0.12f, 0.12f, length};
    Standing(world, object, "RailLow", Mesh::Box, Palette::WOOD, {0.0f, 0.35f, 0.0f}, rail);
    Standing(world, object, "RailHigh", Mesh::Box, Palette::WOOD, {0.0f, 0.8f, 0.0f}, rail);
    for (float along = -length * 0.5f; along <= length * 0.5f; along += 2.0f) {
        glm::vec3 at = alongX ? glm::vec3{along, 0.0f, 0.0f} : glm::vec3{0.0f, 0.0f, along};
        Standing(world, object, "Post", Mesh::Box, Palette::WOOD, at, {0.18f, 1.1f, 0.18f});
    }
    GameObject& pad = Pad(world, object, layout.payIn.pad.trigger);
    pad.transform().SetLocalPosition(trigger.center());
    Text& sign = WorldText(world, pad, "Price", {0.0f, 0.3f, 0.0f}, "", 90.0f);
    FarmSigns::AddPadIcon(world, pad, layout.payIn.pad.trigger, FarmSigns::Opens::Land);
    PayInOn<NewAreaOpen>(object, layout.payIn, shared, pad, sign);
}

// [SECTION] Production lines

// The stations of one line in the order of the chain, for the tour, the arrow and the workers.
struct BuiltLine {
    Ref<GameObject> hay, crateStation, crateProducer, packStation, packProducer;
};

Opening AddHayProducer(World& world, const FarmLayout::HayProducer& layout, int line,
                       Ref<Text> timerText, const Templates& templates, BuiltLine& built) {
    GameObject& object = world.CreateObject(Numbered(HAY_PRODUCER, line));
    object.transform().SetLocalPosition(layout.producer.area.position);
    ProduceObject& producer =
        AddProducer(world, object, layout.producer, "HayProducer", templates.hayBale);
    producer.timeToSpawn = {layout.timeToSpawn};
    producer.timerText = timerText;
    GameObject& machine = Machine(world, object, {0.0f, 0.0f, 2.6f}, Palette::HAY, Palette::WOOD);
    machine.SetActive(false);
    FarmerAnimation& farmer =
        Farmer(world, Numbered("HayFarmer", line), layout.farmer, Palette::SHIRTS[2]);
    farmer.gameObject().transform().parent()->gameObject().SetActive(false);
    producer.farmerAnim = farmer;
    built.hay = object;

    Opening opening;
    opening.producer = producer;
    opening.shown = {Ref<GameObject>(machine),
                     Ref<GameObject>(farmer.gameObject().transform().parent()->gameObject())};
    opening.blockedCentre = layout.producer.area.position;
    opening.blockedSize = layout.producer.area.trigger;
    BoxCollider* trigger = object.GetComponent<BoxCollider>();
    trigger->SetEnabled(false);
    opening.workingTrigger = trigger;
    return opening;
}

void AddLine(World& world, const FarmLayout::HayProducer& hayLayout,
             const FarmLayout::MilkCrateStation& crateLayout,
             const FarmLayout::InputStation& packLayout, int line, Ref<Text> timerText,
             const Shared& shared, BuiltLine& built) {
    const Templates& t = shared.templates;
    Opening hay = AddHayProducer(world, hayLayout, line, timerText, t, built);
    AddStationArea(world, Numbered("HayArea", line), hayLayout.payIn, hay,
                   FarmSigns::Opens::HayField, shared);

    Opening crates;
    ProducePermit& crateStation =
        AddInputStation(world, crateLayout.station, Numbered(MILK_CRATE_STATION, line),
                        Numbered(MILK_CRATE_PRODUCER, line), "MilkCrateProducer", t.milkCrate,
                        Palette::CRATE, crates);
    FarmerAnimation& crateFarmer =
        Farmer(world, Numbered("MilkCrateFarmer", line), crateLayout.farmer, Palette::SHIRTS[3]);
    GameObject& crateFarmerHolder = crateFarmer.gameObject().transform().parent()->gameObject();
    crateFarmerHolder.SetActive(false);
    crateStation.farmerAnim = crateFarmer.gameObject();
    crates.shown.emplace_back(crateFarmerHolder);
    AddStationArea(world, Numbered("MilkCrateArea", line), crateLayout.station.payIn, crates,
                   FarmSigns::Opens::CrateBarn, shared);
    built.crateStation = crateStation.gameObject();
    built.crateProducer = crates.producer->gameObject();

    Opening packs;
    ProducePermit& packStation = AddInputStation(
        world, packLayout, Numbered(MILK_PACK_STATION, line), Numbered(MILK_PACK_PRODUCER, line),
        "MilkPackProducer", t.milkPack, Palette::PACK, packs);
    AddStationArea(world, Numbered("MilkPackArea", line), packLayout.payIn, packs,
                   FarmSigns::Opens::Dairy, shared);
    built.packStation = packStation.gameObject();
    built.packProducer = packs.producer->gameObject();
}

// The truck drives off east and comes back; its siren flashes on the cab.
GameObject& AddTruck(World& world, const FarmLayout& farm, const Templates& templates) {
    const FarmLayout::MoneyPile& pileLayout = farm.truck.moneyPile;
    GameObject& pileObject = world.CreateObject(MONEY_PILE);
    pileObject.transform().SetLocalPosition(pileLayout.area.position);
    AddTrigger(pileObject, pileLayout.area.trigger);
    Tray(world, pileObject, pileLayout.area.trigger);
    MoneyModelManager& pile = pileObject.AddComponent<MoneyModelManager>();
    pile.moneyObject = templates.money;
    pile.yPos = pileLayout.grid.yPos;
    pile.pos = pileLayout.grid.pos;
    pile.posParent = Child(world, pileObject, "Money");
    pile.moneyID = pileLayout.moneyID;

    GameObject& object = world.CreateObject(TRUCK);
    object.transform().SetLocalPosition(farm.truck.area.position);
    AddTrigger(object, farm.truck.area.trigger);
    TransportationManager& truck = object.AddComponent<TransportationManager>();
    truck.yPos = farm.truck.grid.yPos;
    truck.pos = farm.truck.grid.pos;
    truck.posParent = Child(world, object, "Load");
    truck.max = farm.truck.max;
    truck.anim = object.AddComponent<Animator>();
    truck.money = pile;

    GameObject& body = Child(world, object, "Body");
    Standing(world, body, "Bed", Mesh::Box, Palette::TRUCK, {0.0f, 0.5f, -0.3f},
             {1.9f, 0.5f, 2.6f});
    Standing(world, body, "Cab", Mesh::Box, Palette::TRUCK, {0.0f, 0.5f, 1.7f}, {1.9f, 1.4f, 1.2f});
    Model(world, body, "Windscreen", Mesh::Box, Palette::GLASS, {0.0f, 1.55f, 2.31f},
          {1.6f, 0.6f, 0.04f});
    for (float x : {-0.95f, 0.95f})
        for (float z : {-1.1f, 1.6f}) {
            GameObject& wheel = Model(world, body, "Wheel", Mesh::Cylinder, Palette::DARK,
                                      {x, 0.4f, z}, {0.8f, 0.3f, 0.8f});
            wheel.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
        }
    GameObject& siren = Model(world, body, "Siren", Mesh::Beacon, Palette::DARK,
                              {0.0f, 2.05f, 1.7f}, glm::vec3(0.35f));
    siren.GetComponent<MeshRenderer>()->sharedMaterials.push_back(Paint(Palette::PAD_EDGE));
    siren.AddComponent<SirenAnim>().animTime = 0.4f;
    TruckDrive& drive = object.AddComponent<TruckDrive>();
    drive.body = body;
    drive.load = truck.posParent;
    drive.animator = truck.anim;
    return siren;
}

// [SECTION] Upgrades and the hiring post

// A dialog in the middle of the screen, hidden (scale 0) until its station opens it; its two
// buttons answer `choose` with true (watch the ad) or false (close). Its parts shrink towards
// its centre, so it grows and shrinks as one panel, which hides the joystick while it shows.
GameObject& Dialog(World& world, const std::string& name, const std::string& title,
                   const std::string& offer, const std::function<void(bool)>& choose) {
    GameObject& window = world.CreateObject(name);
    window.transform().SetLocalScale(glm::vec3(0.0f));
    const glm::vec2 centre{540.0f, 900.0f};
    auto part = [&](auto& element) -> auto& {
        element.pivot = centre;
        return element;
    };
    Image& panel =
        part(UiElementOn<Image>(Child(world, window, "Panel"), centre, {880.0f, 760.0f}));
    panel.color = Palette::PANEL;
    panel.modal = true;
    Text& heading = part(UiElementOn<Text>(Child(world, window, "Title"),
                                           centre + glm::vec2(0, -260), {800.0f, 110.0f}));
    heading.text = title;
    heading.color = Palette::INK;
    Text& body = part(
        UiElementOn<Text>(Child(world, window, "Offer"), centre + glm::vec2(0, -80), {800, 160}));
    body.text = offer;
    body.color = Palette::INK;
    struct Choice {
        const char* name;
        const char* label;
        glm::vec4 color;
        bool watch;
    };
    for (const Choice& choice : {Choice{"Watch", "Watch ad", Palette::GREEN_BUTTON, true},
                                 Choice{"Close", "No thanks", Palette::GREY_BUTTON, false}}) {
        GameObject& object = Child(world, window, choice.name);
        glm::vec2 at = centre + glm::vec2(0.0f, choice.watch ? 110.0f : 250.0f);
        glm::vec2 size = choice.watch ? glm::vec2{600.0f, 130.0f} : glm::vec2{420.0f, 100.0f};
        part(UiElementOn<Image>(object, at, size)).color = choice.color;
        part(UiElementOn<Text>(object, at, size)).text = choice.label;
        part(UiElementOn<Button>(object, at, size)).onClick.AddListener([choose, choice] {
            choose(choice.watch);
        });
    }
    return window;
}

// A round pad with a pillar that shows what the station gives, and its level above it.
GameObject& StationPad(World& world, const std::string& name, const FarmLayout::Area& area,
                       glm::vec4 mark) {
    GameObject& object = world.CreateObject(name);
    object.transform().SetLocalPosition(area.position);
    AddTrigger(object, area.trigger);
    Standing(world, object, "Pad", Mesh::Cylinder, Palette::PAD_EDGE, glm::vec3(0.0f),
             {area.trigger.x, 0.05f, area.trigger.y});
    Standing(world, object, "Face", Mesh::Cylinder, mark, {0.0f, 0.01f, 0.0f},
             {area.trigger.x - 0.4f, 0.05f, area.trigger.y - 0.4f});
    GameObject& pillar = Standing(world, object, "Pillar", Mesh::Box, Palette::WOOD,
                                  {0.0f, 0.0f, area.trigger.y * 0.5f + 0.3f}, {0.3f, 1.8f, 0.3f});
    Model(world, pillar, "Board", Mesh::Box, mark, {0.0f, 0.35f, 0.0f}, {3.0f, 0.35f, 0.4f});
    return object;
}

// The yellow "AD" badge over a station that a watched ad pays for.
GameObject& AdBadge(World& world, GameObject& station) {
    GameObject& badge = Child(world, station, "AdBadge", {0.0f, 3.6f, 0.0f});
    Model(world, badge, "Icon", Mesh::Box, Palette::BADGE, glm::vec3(0.0f), {0.9f, 0.6f, 0.12f});
    WorldText(world, badge, "Label", {0.0f, 0.0f, -0.1f}, "AD", 60.0f, Palette::INK);
    return badge;
}

void AddUpgrade(World& world, const FarmLayout::UpgradeStation& layout, Ref<GameObject> player,
                const Shared& shared) {
    bool hay = layout.kind == "Hay";
    GameObject& object = StationPad(world, layout.kind + "Upgrade", layout.area,
                                    hay ? Palette::HAY : Palette::MONEY);
    Upgrade& upgrade = object.AddComponent<Upgrade>();
    Ref<Upgrade> target(upgrade);
    upgrade.upgradeObjects = layout.kind;
    WorldText(world, object, "Title", {0.0f, 2.8f, 0.0f}, hay ? "Faster hay" : "Pack price", 70.0f);
    upgrade.levelText = WorldText(world, object, "Level", {0.0f, 2.2f, 0.0f}, "", 80.0f);
    WorldText(world, object, "Next", {0.0f, 1.7f, 0.0f},
              hay ? "Next: hay 0.1 s faster" : "Next: +$1 a pack", 52.0f);
    AdBadge(world, object);
    upgrade.confettiFX = shared.templates.confetti;
    upgrade.sound = shared.sound;
    upgrade.window =
        Dialog(world, layout.kind + "UpgradeDialog", hay ? "Faster hay" : "More money per pack",
               hay ? "Watch an ad and the hay grows\n0.1 s faster"
                   : "Watch an ad and every pack\npays 1 more",
               [target](bool watch) {
                   if (Upgrade* station = target.get()) station->PlayerAction(watch);
               });
    upgrade.player = player;
}

// A hired worker: carries by itself along its route; off until hired.
WorkerStup AddWorker(World& world, const FarmLayout::Worker& layout, int index) {
    const std::string name = "Worker" + std::to_string(index);
    GameObject& route = world.CreateObject(name + "Route");
    for (std::size_t i = 0; i < layout.route.size(); ++i)
        Child(world, route, "Waypoint" + std::to_string(i), layout.route[i]);
    PatrolPath& path = route.AddComponent<PatrolPath>();
    route.SetActive(false);

    GameObject& worker = world.CreateObject(name);
    worker.tag = "HelpWorker";
    worker.transform().SetLocalPosition(layout.route.back());
    CapsuleCollider& body = worker.AddComponent<CapsuleCollider>();
    body.SetTrigger(true);
    body.SetRadius(0.4f);
    GameObject& stack = Child(world, worker, "Stack");
    GameObject& figure = Figure(world, worker, "Figure", Palette::WORKER_SHIRT);
    WorkerAnimations& animation = figure.AddComponent<WorkerAnimations>();
    animation.anim = figure.GetComponent<Animator>();
    PlayerCarry& carry = worker.AddComponent<PlayerCarry>();
    carry.isWorker = true;
    carry.yPos = {0.5f, 0.5f, 0.6f};
    carry.pos = {glm::vec3(0.0f, 1.0f, -0.5f), glm::vec3(0.0f, 1.0f, -0.5f),
                 glm::vec3(0.0f, 1.0f, -0.5f)};
    carry.posParents = {Ref<GameObject>(stack), Ref<GameObject>(stack), Ref<GameObject>(stack)};
    carry.maximumProducts = {6, 5, 5};
    carry.milkPackScale = glm::vec3(0.8f);
    NavMeshAgent& agent = worker.AddComponent<NavMeshAgent>();
    agent.speed = layout.speed;
    PatrolControl& patrol = worker.AddComponent<PatrolControl>();
    patrol.speed = layout.speed;
    patrol.patrolPath = path;
    patrol.dwellTime = {layout.dwell.x, layout.dwell.y};
    worker.SetActive(false);
    return {worker, route};
}

WorkersManager& AddHiringPost(World& world, const FarmLayout& farm, Ref<GameObject> player,
                              const std::vector<Ref<ContactedToOpen>>& areas,
                              const Shared& shared) {
    const FarmLayout::HiringPost& layout = farm.hiringPost;
    GameObject& object = StationPad(world, "HiringPost", layout.area, Palette::SHIRTS[1]);
    WorkersManager& post = object.AddComponent<WorkersManager>();
    Ref<WorkersManager> target(post);
    WorldText(world, object, "Title", {0.0f, 2.8f, 0.0f}, "Helpers", 70.0f);
    post.infoText = WorldText(world, object, "Info", {0.0f, 2.1f, 0.0f}, "", 60.0f);
    GameObject& badge = AdBadge(world, object);
    badge.SetActive(false);
    post.adIcon = badge;
    post.confettiFX = shared.templates.confetti;
    post.sound = shared.sound;
    post.window = Dialog(world, "HireDialog", "Hire a helper",
                         "Watch an ad and a helper carries\nhay, crates and packs for you",
                         [target](bool watch) {
                             if (WorkersManager* hiring = target.get()) hiring->PlayerAction(watch);
                         });
    post.player = player;
    for (std::size_t i = 0; i < layout.workers.size(); ++i) {
        post.workers.push_back(AddWorker(world, layout.workers[i], static_cast<int>(i)));
        Setups condition;
        for (const std::string& id : layout.workers[i].hireAfter)
            for (const Ref<ContactedToOpen>& area : areas)
                if (area->id == id) condition.contactedScripts.push_back(area);
        post._setups.push_back(std::move(condition));
    }
    return post;
}

// [SECTION] The player

GameObject& AddPlayer(World& world, const FarmLayout::Player& layout, Ref<Joystick> joystick,
                      Ref<SoundControl> sound) {
    GameObject& player = world.CreateObject(PLAYER);
    player.tag = "Player";
    player.transform().SetLocalPosition(layout.position);
    // Child 0 is where collected money flies to, one unit above it.
    GameObject& body = Child(world, player, "Body", {0.0f, 1.0f, 0.0f});
    GameObject& stack = Child(world, player, "Stack");
    GameObject& effect = Child(world, player, "WalkFx");
    Model(world, effect, "Dust", Mesh::Sphere, Palette::PATH, {0.0f, 0.1f, -0.4f},
          {0.35f, 0.12f, 0.35f});
    effect.SetActive(false);

    CharacterController& controller = player.AddComponent<CharacterController>();
    controller.SetRadius(layout.radius);

    PlayerCarry& carry = player.AddComponent<PlayerCarry>();
    carry.yPos = layout.yPos;
    carry.pos = layout.pos;
    carry.posParents = {Ref<GameObject>(stack), Ref<GameObject>(stack), Ref<GameObject>(stack)};
    carry.maximumProducts = layout.maximumProducts;
    carry.milkPackScale = layout.milkPackScale;
    carry.sound = sound;
    carry.maxTag = FarmSigns::AddMaxTag(world, stack, glm::vec3(0.0f));

    PlayerAnimation& animation = player.AddComponent<PlayerAnimation>();
    for (int i = 0; i < layout.characters; ++i) {
        GameObject& model =
            Figure(world, body, "Character" + std::to_string(i),
                   Palette::SHIRTS[static_cast<std::size_t>(i) % Palette::SHIRTS.size()],
                   {0.0f, -1.0f, 0.0f});
        model.SetActive(false);
        animation.characters.emplace_back(model);
    }
    animation.charSelect = layout.charSelect;

    // Facing added first, so that it updates first (one object's components update in the
    // order they were added) and a frame walks the way the joystick points in that frame.
    PlayerRotate& rotate = player.AddComponent<PlayerRotate>();
    rotate.joystick = joystick;
    PlayerMove& move = player.AddComponent<PlayerMove>();
    move.controller = controller;
    move.mSpeed = layout.mSpeed;
    move.anim = animation;
    move.minimumJoystick = layout.minimumJoystick;
    move.fx = effect;
    return player;
}

// A camera high behind a place, about 50 degrees down; the tour's views are off until shown.
GameObject& AddCamera(World& world, const std::string& name, GameObject& target, int priority) {
    GameObject& object = world.CreateObject(name);
    VirtualCamera& camera = object.AddComponent<VirtualCamera>();
    camera.priority = priority;
    camera.follow = target;
    camera.followOffset = {0.0f, 17.0f, -13.0f};
    camera.lookAt = target;
    return object;
}

// The first-run tour: the player's own camera (0), the opening view of the hay (1) and a view
// of each next place of the first line; and the arrow above the farmer pointing at it.
void AddTour(World& world, GameObject& player, const BuiltLine& line, GameObject& truck,
             GameObject& pile) {
    const std::array<GameObject*, 8> views{&player,
                                           line.hay.get(),
                                           line.crateStation.get(),
                                           line.crateProducer.get(),
                                           line.packStation.get(),
                                           line.packProducer.get(),
                                           &truck,
                                           &pile};
    TutorialCams& tour = world.CreateObject("TutorialCams").AddComponent<TutorialCams>();
    for (std::size_t i = 0; i < views.size(); ++i) {
        GameObject& camera =
            AddCamera(world, "TourCam" + std::to_string(i), *views[i], i == 0 ? 0 : 20);
        if (i > 0) {
            camera.GetComponent<VirtualCamera>()->followOffset = {0.0f, 12.0f, -9.0f};
            camera.SetActive(false);
        }
        tour.cams.emplace_back(camera);
    }
    tour.playerMove = player.GetComponent<PlayerMove>();
    FarmHud::AddTourCaptions(world, tour);

    GameObject& arrowObject = Child(world, player, "GuideArrow", {0.0f, 2.7f, 0.0f});
    GameObject& tip = Model(world, arrowObject, "Tip", Mesh::Cone, Palette::PAD_EDGE,
                            {0.0f, 0.0f, 0.6f}, {0.5f, 0.6f, 0.5f});
    tip.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Model(world, arrowObject, "Shaft", Mesh::Box, Palette::PAD_EDGE, {0.0f, 0.0f, 0.05f},
          {0.18f, 0.1f, 0.7f});
    GuideArrow& arrow = arrowObject.AddComponent<GuideArrow>();
    for (std::size_t i = 1; i < views.size(); ++i) arrow.followObjects.emplace_back(*views[i]);

    PlayerCarry& carry = *player.GetComponent<PlayerCarry>();
    carry.tutorialCams = tour;
    carry.arrow = arrow;
}

// [SECTION] Props, the ground and the UI

void AddProp(World& world, const FarmLayout::Prop& layout) {
    GameObject& prop = world.CreateObject(layout.kind);
    prop.transform().SetLocalPosition(layout.position);
    if (layout.kind == "tree") {
        Standing(world, prop, "Trunk", Mesh::Cylinder, Palette::WOOD, glm::vec3(0.0f),
                 {0.4f, 1.2f, 0.4f});
        Standing(world, prop, "Crown", Mesh::Cone, Palette::LEAVES, {0.0f, 1.0f, 0.0f},
                 {2.0f, 2.6f, 2.0f});
    } else if (layout.kind == "rock") {
        Standing(world, prop, "Stone", Mesh::Sphere, Palette::ROCK, glm::vec3(0.0f),
                 {1.4f, 0.8f, 1.1f});
    } else if (layout.kind == "windmill") {
        Standing(world, prop, "Tower", Mesh::Cylinder, Palette::PACK, glm::vec3(0.0f),
                 {1.2f, 5.0f, 1.2f});
        Standing(world, prop, "Cap", Mesh::Cone, Palette::BARN, {0.0f, 5.0f, 0.0f},
                 {1.6f, 1.0f, 1.6f});
        GameObject& hub = Child(world, prop, "Hub", {0.0f, 4.6f, -0.8f});
        Oscillator& spin = hub.AddComponent<Oscillator>();
        spin.enableTranslation = false;
        spin.enableRotation = true;
        spin.rotationVector = {0.0f, 0.0f, 15.0f};
        for (int blade = 0; blade < 4; ++blade) {
            GameObject& arm = Child(world, hub, "Arm");
            arm.transform().SetLocalRotation(
                glm::angleAxis(glm::radians(90.0f * blade), glm::vec3(0.0f, 0.0f, 1.0f)));
            Model(world, arm, "Blade", Mesh::Box, Palette::WOOD, {0.0f, 1.3f, 0.0f},
                  {0.35f, 2.4f, 0.06f});
        }
    } else if (layout.kind == "balloon") {
        Standing(world, prop, "String", Mesh::Cylinder, Palette::INK, glm::vec3(0.0f),
                 {0.03f, 2.0f, 0.03f});
        GameObject& balloon = Child(world, prop, "Float");
        Model(world, balloon, "Balloon", Mesh::Sphere, Palette::SHIRTS[0], {0.0f, 2.4f, 0.0f},
              {0.8f, 1.0f, 0.8f});
        Oscillator& bob = balloon.AddComponent<Oscillator>();
        bob.movementVector = {0.0f, 0.6f, 0.0f};
        bob.positionPeriod = 3.0f;
    }
}

// The ground, the sandy paths along the lines and the walls round the farm.
void AddGround(World& world, const FarmLayout& farm) {
    const FarmLayout::Ground& layout = farm.ground;
    GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetLocalPosition(layout.position);
    ground.AddComponent<NavMeshSurface>().size = layout.size;
    Model(world, ground, "Grass", Mesh::Box, Palette::GRASS, {0.0f, -0.1f, 0.0f},
          {layout.size.x, 0.2f, layout.size.y});
    auto path = [&](glm::vec3 centre, glm::vec2 size) {
        Model(world, ground, "Path", Mesh::Box, Palette::PATH,
              centre - layout.position + glm::vec3(0.0f, 0.01f, 0.0f), {size.x, 0.02f, size.y});
    };
    path({0.0f, 0.0f, farm.hayProducer.producer.area.position.z - 3.2f}, {34.0f, 2.2f});
    for (const FarmLayout::Line& line : farm.moreLines)
        path({0.0f, 0.0f, line.hayProducer.producer.area.position.z + 3.2f}, {34.0f, 2.2f});
    path({0.0f, 0.0f, layout.position.z}, {2.4f, layout.size.y - 4.0f});

    // Walls just outside the ground keep the farmer on it.
    const glm::vec2 half = layout.size * 0.5f;
    struct Wall {
        glm::vec3 at;
        glm::vec2 size;
    };
    for (const Wall& wall : {Wall{{0.0f, 0.0f, half.y + 0.5f}, {layout.size.x + 2.0f, 1.0f}},
                             Wall{{0.0f, 0.0f, -half.y - 0.5f}, {layout.size.x + 2.0f, 1.0f}},
                             Wall{{half.x + 0.5f, 0.0f, 0.0f}, {1.0f, layout.size.y}},
                             Wall{{-half.x - 0.5f, 0.0f, 0.0f}, {1.0f, layout.size.y}}}) {
        GameObject& edge = Child(world, ground, "Edge", wall.at);
        AddBlocker(edge, wall.size);
    }
}

Ref<SoundControl> AddSoundPlayer(World& world) {
    GameObject& object = world.CreateObject("SoundPlayer");
    SoundControl& sound = object.AddComponent<SoundControl>();
    sound._audio = object.AddComponent<AudioSource>();
    sound.open = {"open", 0.6f};
    sound.collect = {"collect", 0.2f};
    sound.send = {"send", 0.3f};
    sound.moneyCollect = {"moneyCollect", 0.5f};
    return sound;
}

// A switch in the top row: its icon, the switch component, and a button that flips it.
template <typename Toggle>
Toggle& AddToggle(World& world, const char* name, float x, const char* sprite,
                  void (Toggle::*flip)()) {
    constexpr glm::vec2 SIZE{120.0f, 120.0f};
    const glm::vec2 at{x, 100.0f};
    GameObject& object = world.CreateObject(name);
    UiElementOn<Image>(object, at, SIZE).sprite = sprite;
    Toggle& toggle = object.AddComponent<Toggle>();
    Ref<Toggle> pressed(toggle);
    UiElementOn<Button>(object, at, SIZE).onClick.AddListener([pressed, flip] {
        if (Toggle* target = pressed.get()) (target->*flip)();
    });
    return toggle;
}

struct Ui {
    Ref<Joystick> joystick;
    Ref<Text> walletText, timerText;
    Ref<SoundOnOff> soundSwitch;
};

Ui AddUi(World& world) {
    Ui ui;
    GameObject& stickObject = world.CreateObject("Joystick");
    ui.joystick = UiElementOn<Joystick>(stickObject, {540.0f, 1440.0f}, {1080.0f, 960.0f});

    // Each counter at the top has its icon: the wallet a note, the hay interval a bale.
    GameObject& moneyText = world.CreateObject("MoneyText");
    ui.walletText = UiElementOn<Text>(moneyText, {560.0f, 100.0f}, {400.0f, 100.0f});
    UiElementOn<Image>(world.CreateObject("MoneyIcon"), {350.0f, 100.0f}, {96.0f, 96.0f}).sprite =
        "money";
    GameObject& hayText = world.CreateObject("HayTimerText");
    ui.timerText = UiElementOn<Text>(hayText, {190.0f, 100.0f}, {160.0f, 100.0f});
    UiElementOn<Image>(world.CreateObject("HayIcon"), {70.0f, 100.0f}, {96.0f, 96.0f}).sprite =
        "hay";

    AddToggle(world, "VibrationToggle", 990.0f, "vibration",
              &VibrationOnOff::VibrationStatusChange);
    ui.soundSwitch =
        AddToggle(world, "SoundToggle", 850.0f, "sound", &SoundOnOff::SoundStatusChange);
    return ui;
}

}  // namespace

std::string Numbered(const char* name, int line) {
    return line == 0 ? std::string(name) : name + std::to_string(line + 1);
}

void Build(World& world, const FarmLayout& layout) {
    Ui ui = AddUi(world);
    MoneyManager& wallet = world.CreateObject(WALLET).AddComponent<MoneyManager>();
    wallet.startMoney = layout.startMoney;
    wallet.moneyText = ui.walletText;

    Shared shared;
    shared.sound = AddSoundPlayer(world);
    ui.soundSwitch->sound = shared.sound;
    shared.levels = world.CreateObject("LevelManager").AddComponent<LevelManager>();
    const FarmLayout::Products& products = layout.products;
    shared.templates = {
        ProductPrefab("HayBale", products.hayBale.size, Palette::HAY, Palette::WOOD),
        ProductPrefab("MilkCrate", products.milkCrate.size, Palette::CRATE, Palette::PACK),
        ProductPrefab("MilkPack", products.milkPack.size, Palette::PACK, Palette::CRATE),
        ProductPrefab("Money", products.money.size, Palette::MONEY, Palette::PACK),
        ConfettiPrefab()};

    AddGround(world, layout);
    BuiltLine first;
    AddLine(world, layout.hayProducer, layout.milkCrateStation, layout.milkPackStation, 0,
            ui.timerText, shared, first);
    for (std::size_t i = 0; i < layout.moreLines.size(); ++i) {
        const FarmLayout::Line& line = layout.moreLines[i];
        BuiltLine built;
        AddLine(world, line.hayProducer, line.milkCrateStation, line.milkPackStation,
                static_cast<int>(i) + 1, nullptr, shared, built);
    }
    AddTruck(world, layout, shared.templates);
    GameObject& truck = *world.Find(TRUCK);
    GameObject& pile = *world.Find(MONEY_PILE);
    for (std::size_t i = 0; i < layout.fences.size(); ++i)
        AddFence(world, layout.fences[i], static_cast<int>(i), shared);

    GameObject& player = AddPlayer(world, layout.player, ui.joystick, shared.sound);
    for (const FarmLayout::UpgradeStation& station : layout.upgrades)
        AddUpgrade(world, station, player, shared);
    std::vector<Ref<ContactedToOpen>> areas;
    for (ContactedToOpen* area : world.FindObjectsOfType<ContactedToOpen>())
        areas.emplace_back(area);
    AddHiringPost(world, layout, player, areas, shared);
    AddTour(world, player, first, truck, pile);
    for (const FarmLayout::Prop& prop : layout.props) AddProp(world, prop);
    FarmHud::AddProgress(world, shared.levels);
    FarmSigns::AddNextGoalPointer(world, player);
}

}  // namespace FarmSceneBuilder
