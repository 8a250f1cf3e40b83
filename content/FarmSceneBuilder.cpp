#include "content/FarmSceneBuilder.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/feedback/SoundControl.h"
#include "game/feedback/VibrationOnOff.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerRotate.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace FarmSceneBuilder {
namespace {

// A product object: a root that stations and carriers move, with its model sized beneath it,
// so that scaling the root (a pack on the truck) keeps the model's proportions.
Prefab ProductPrefab(std::string name, glm::vec3 size) {
    return [name = std::move(name), size](World& world) -> GameObject& {
        GameObject& root = world.CreateObject(name);
        GameObject& model = world.CreateObject("Model", &root.transform());
        model.transform().localScale = size;
        return root;
    };
}

void AddTrigger(GameObject& object, glm::vec2 size) {
    BoxCollider& trigger = object.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {size.x, 2.0f, size.y};
}

GameObject& Child(World& world, GameObject& parent, const std::string& name,
                  glm::vec3 localPosition = glm::vec3(0.0f)) {
    GameObject& child = world.CreateObject(name, &parent.transform());
    child.transform().localPosition = localPosition;
    return child;
}

template <typename T>
T& UiElementOn(GameObject& object, glm::vec2 position, glm::vec2 size) {
    T& element = object.AddComponent<T>();
    element.position = position;
    element.size = size;
    return element;
}

FarmerAnimation& Farmer(World& world, const std::string& name, glm::vec3 position) {
    GameObject& farmer = world.CreateObject(name);
    farmer.transform().localPosition = position;
    farmer.AddComponent<Animator>();
    return farmer.AddComponent<FarmerAnimation>();
}

// A producer on `object`, which already stands at its place: its trigger, and one anchor per
// slot on the ground under "Slots" (its products stand centred on them).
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
    return producer;
}

// An input station with its producer as its first child.
ProducePermit& AddInputStation(World& world, const FarmLayout::InputStation& layout,
                               const char* stationName, const char* producerName, Prefab product) {
    GameObject& object = world.CreateObject(stationName);
    object.transform().localPosition = layout.area.position;
    GameObject& made =
        Child(world, object, producerName, layout.producer.area.position - layout.area.position);
    AddProducer(world, made, layout.producer, producerName, std::move(product));
    AddTrigger(object, layout.area.trigger);
    ProducePermit& station = object.AddComponent<ProducePermit>();
    station.yPos = layout.grid.yPos;
    station.pos = layout.grid.pos;
    station.posParent = Child(world, object, "Stored");
    station.destroyTime = layout.destroyTime;
    station.permitName = producerName;
    station.max = layout.max;
    return station;
}

void AddHayProducer(World& world, const FarmLayout& farm, Ref<Text> timerText) {
    const FarmLayout::HayProducer& layout = farm.hayProducer;
    GameObject& object = world.CreateObject(HAY_PRODUCER);
    object.transform().localPosition = layout.producer.area.position;
    ProduceObject& producer = AddProducer(world, object, layout.producer, "HayProducer",
                                          ProductPrefab("HayBale", farm.products.hayBale.size));
    producer.timeToSpawn = {layout.timeToSpawn};
    producer.farmerAnim = Farmer(world, "HayFarmer", layout.farmer);
    producer.timerText = timerText;
}

void AddTruck(World& world, const FarmLayout& farm) {
    const FarmLayout::MoneyPile& pileLayout = farm.truck.moneyPile;
    GameObject& pileObject = world.CreateObject(MONEY_PILE);
    pileObject.transform().localPosition = pileLayout.area.position;
    AddTrigger(pileObject, pileLayout.area.trigger);
    MoneyModelManager& pile = pileObject.AddComponent<MoneyModelManager>();
    pile.moneyObject = ProductPrefab("Money", farm.products.money.size);
    pile.yPos = pileLayout.grid.yPos;
    pile.pos = pileLayout.grid.pos;
    pile.posParent = Child(world, pileObject, "Money");
    pile.moneyID = pileLayout.moneyID;

    GameObject& object = world.CreateObject(TRUCK);
    object.transform().localPosition = farm.truck.area.position;
    AddTrigger(object, farm.truck.area.trigger);
    TransportationManager& truck = object.AddComponent<TransportationManager>();
    truck.yPos = farm.truck.grid.yPos;
    truck.pos = farm.truck.grid.pos;
    truck.posParent = Child(world, object, "Load");
    truck.max = farm.truck.max;
    truck.anim = object.AddComponent<Animator>();
    truck.money = pile;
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

void AddPlayer(World& world, const FarmLayout::Player& layout, Ref<Joystick> joystick,
               Ref<SoundControl> sound) {
    GameObject& player = world.CreateObject(PLAYER);
    player.tag = "Player";
    player.transform().localPosition = layout.position;
    // Child 0 is where collected money flies to, one unit above it.
    GameObject& body = Child(world, player, "Body", {0.0f, 1.0f, 0.0f});
    GameObject& stack = Child(world, player, "Stack");
    GameObject& effect = Child(world, player, "WalkFx");
    effect.SetActive(false);

    CharacterController& controller = player.AddComponent<CharacterController>();
    controller.radius = layout.radius;

    PlayerCarry& carry = player.AddComponent<PlayerCarry>();
    carry.yPos = layout.yPos;
    carry.pos = layout.pos;
    carry.posParents = {Ref<GameObject>(stack), Ref<GameObject>(stack), Ref<GameObject>(stack)};
    carry.maximumProducts = layout.maximumProducts;
    carry.milkPackScale = layout.milkPackScale;
    carry.sound = sound;

    PlayerAnimation& animation = player.AddComponent<PlayerAnimation>();
    for (int i = 0; i < layout.characters; ++i) {
        GameObject& model =
            Child(world, body, "Character" + std::to_string(i), {0.0f, -1.0f, 0.0f});
        model.AddComponent<Animator>();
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
}

}  // namespace

void Build(World& world, const FarmLayout& layout) {
    GameObject& stickObject = world.CreateObject("Joystick");
    Ref<Joystick> joystick(
        UiElementOn<Joystick>(stickObject, {540.0f, 1440.0f}, {1080.0f, 960.0f}));

    GameObject& moneyText = world.CreateObject("MoneyText");
    Ref<Text> walletText(UiElementOn<Text>(moneyText, {540.0f, 100.0f}, {400.0f, 100.0f}));
    GameObject& hayText = world.CreateObject("HayTimerText");
    Ref<Text> timerText(UiElementOn<Text>(hayText, {160.0f, 100.0f}, {240.0f, 100.0f}));

    GameObject& toggle = world.CreateObject("VibrationToggle");
    UiElementOn<Image>(toggle, {990.0f, 100.0f}, {120.0f, 120.0f}).sprite = "vibration";
    Ref<VibrationOnOff> vibration(toggle.AddComponent<VibrationOnOff>());
    UiElementOn<Button>(toggle, {990.0f, 100.0f}, {120.0f, 120.0f})
        .onClick.AddListener([vibration] {
            if (VibrationOnOff* target = vibration.get()) target->VibrationStatusChange();
        });

    MoneyManager& wallet = world.CreateObject(WALLET).AddComponent<MoneyManager>();
    wallet.startMoney = layout.startMoney;
    wallet.moneyText = walletText;

    Ref<SoundControl> sound = AddSoundPlayer(world);

    AddHayProducer(world, layout, timerText);
    ProducePermit& crates = AddInputStation(
        world, layout.milkCrateStation.station, MILK_CRATE_STATION, MILK_CRATE_PRODUCER,
        ProductPrefab("MilkCrate", layout.products.milkCrate.size));
    crates.farmerAnim =
        Farmer(world, "MilkCrateFarmer", layout.milkCrateStation.farmer).gameObject();
    AddInputStation(world, layout.milkPackStation, MILK_PACK_STATION, MILK_PACK_PRODUCER,
                    ProductPrefab("MilkPack", layout.products.milkPack.size));
    AddTruck(world, layout);
    AddPlayer(world, layout.player, joystick, sound);
}

}  // namespace FarmSceneBuilder
