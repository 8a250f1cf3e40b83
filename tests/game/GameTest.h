// The common fixture of the game's tests: a world on an in-memory store, stepped with fixed
// frames, with the headless sound and haptics records at hand, and small builders of the
// chain's stations and carriers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/feedback/SoundControl.h"
#include "game/feedback/Vibration.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/player/WorkerAnimations.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

// Gives a test one world and the means to fill and step it. The builders create objects inside
// world.Build, fill in their fields before a frame runs, and return a reference to the main
// component, which the test may still adjust before it calls Frames or Seconds. Stations and
// carriers meet only through position: a carrier placed within a station's trigger is served as
// frames pass. Stations share the same four-slot square and trigger size, so expected places can
// be worked out from Square and yPos.
class GameTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 0.02f;

    // Without a store the world keeps an in-memory one.
    explicit GameTest(std::unique_ptr<SaveStore> store = nullptr) : world(store.release()) {
        Log::SetConsole(false);
        Vibration::ChangeStatus(true);  // the switch outlives worlds, as it outlives scenes
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(FRAME);
    }
    // Rounds to the nearest whole frame, so a quotient that floating point leaves just under 20
    // still gives 20 frames for 0.4 s. A time below half a frame runs none.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }

    HeadlessAudioOutput& sounds() { return *Audio::Of(world).headless(); }
    HeadlessHaptics& taps() { return *Haptics::Of(world).headless(); }

    // The name is captured by copy, so the prefab can be kept and called long after the argument
    // is gone; a call makes one new object.
    static Prefab Item(const std::string& name) {
        return [name](World& world) -> GameObject& { return world.CreateObject(name); };
    }

    // Four slots in a square, one unit apart, layers of 0.5.
    static std::vector<glm::vec3> Square(glm::vec3 at) {
        // Slots run along x first, then z. A fifth item goes back to slot 0 one layer up, at a
        // height of 0.25 + 0.5 = 0.75.
        return {at + glm::vec3(0, 0.25f, 0), at + glm::vec3(1, 0.25f, 0),
                at + glm::vec3(0, 0.25f, 1), at + glm::vec3(1, 0.25f, 1)};
    }

    static void Trigger(GameObject& object) {
        BoxCollider& box = object.AddComponent<BoxCollider>();
        // The carrier must be able to walk into the box, and a side of 3 leaves room to stand off
        // centre: 1.2 units out on both x and z still counts as inside.
        box.SetTrigger(true);
        box.SetSize({3.0f, 2.0f, 3.0f});
    }

    // A producer at `at` (with a trigger) whose anchors stand at its slots; not yet woken.
    ProduceObject& AddProducer(GameObject& object, const std::string& kind, int maxProduct,
                               const std::string& key) {
        GameObject& slots = world.CreateObject("Slots", &object.transform());
        ProduceObject& producer = object.AddComponent<ProduceObject>();
        // These slots are world positions taken from where the object stands now, so place the
        // object before calling this; moving it afterwards leaves the slots behind. Permits,
        // trucks and money piles use local slots around zero instead.
        producer.pos = Square(object.transform().position());
        for (std::size_t i = 0; i < producer.pos.size(); ++i) {
            GameObject& anchor = world.CreateObject("Slot", &slots.transform());
            // Anchors lie on the ground below their slots: a slot at (6, 0.25, 6) gets its anchor
            // at (6, 0, 6).
            anchor.transform().SetPosition(producer.pos[i] * glm::vec3(1, 0, 1));
        }
        producer.produceObject = Item(kind + "Item");
        producer.maxProduct = maxProduct;
        producer.yPos = 0.5f;
        producer.posParent = slots;
        producer.producerName = kind;
        producer.timeToSpawn = {1.0f};
        // The count is saved under this key, so two producers with the same key in one world share
        // one saved number. A test with several producers should pass different keys.
        producer.idForSave = key;
        Trigger(object);
        return producer;
    }

    ProduceObject& MakeProducer(const std::string& kind, glm::vec3 at, int maxProduct = 8,
                                const std::string& key = "Count") {
        // Build runs its callback before it returns, so the pointer is set when it is dereferenced
        // below. The other builders rely on this too.
        ProduceObject* producer = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject(kind);
            object.transform().SetLocalPosition(at);
            producer = &AddProducer(object, kind, maxProduct, key);
        });
        return *producer;
    }

    // An input station at `at` with its producer as its first child.
    ProducePermit& MakeStation(const std::string& kind, glm::vec3 at, int max,
                               int producerMax = 8) {
        ProducePermit* station = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject(kind + "Station");
            object.transform().SetLocalPosition(at);
            // Must be created before "Stored", because the order of creation makes it the first
            // child.
            GameObject& made = world.CreateObject(kind, &object.transform());
            // Twenty units away, the producer's own trigger cannot reach a carrier standing at the
            // station. It is moved before AddProducer reads its position.
            made.transform().SetLocalPosition({0, 0, 20});
            AddProducer(made, kind, producerMax, kind + "Count");
            Trigger(object);
            station = &object.AddComponent<ProducePermit>();
            station->yPos = 0.5f;
            // Local slots: delivered items become children of "Stored" and are placed relative to
            // it.
            station->pos = Square(glm::vec3(0.0f));
            station->posParent = world.CreateObject("Stored", &object.transform());
            station->destroyTime = 1.0f;
            station->permitName = kind;
            station->max = max;
            GameObject& farmer = world.CreateObject("Farmer");
            farmer.AddComponent<Animator>();
            farmer.AddComponent<FarmerAnimation>();
            station->farmerAnim = farmer;
        });
        return *station;
    }

    // A wallet that shows its balance on a text of its own.
    MoneyManager& MakeWallet(int startMoney = 0) {
        MoneyManager* wallet = nullptr;
        world.Build([&] {
            wallet = &world.CreateObject("Wallet").AddComponent<MoneyManager>();
            wallet->startMoney = startMoney;
            wallet->moneyText = world.CreateObject("MoneyText").AddComponent<Text>();
        });
        return *wallet;
    }

    // A truck at `at` with its pile far away at `pileAt`.
    TransportationManager& MakeTruck(glm::vec3 at, int max, glm::vec3 pileAt = {0, 0, -30}) {
        TransportationManager* truck = nullptr;
        world.Build([&] {
            // The pile is built before the truck, which needs a reference to it. By default it
            // lies 30 units off, so a carrier loading the truck does not pick up money as well.
            GameObject& pileObject = world.CreateObject("Pile");
            pileObject.transform().SetLocalPosition(pileAt);
            Trigger(pileObject);
            MoneyModelManager& pile = pileObject.AddComponent<MoneyModelManager>();
            pile.moneyObject = Item("Money");
            pile.yPos = 0.1f;
            pile.pos = Square(glm::vec3(0.0f));
            pile.posParent = world.CreateObject("Money", &pileObject.transform());
            pile.moneyID = "PileCount";

            GameObject& object = world.CreateObject("Truck");
            object.transform().SetLocalPosition(at);
            Trigger(object);
            truck = &object.AddComponent<TransportationManager>();
            truck->yPos = 0.5f;
            truck->pos = Square(glm::vec3(0.0f));
            truck->posParent = world.CreateObject("Load", &object.transform());
            truck->max = max;
            truck->anim = object.AddComponent<Animator>();
            truck->money = pile;
        });
        return *truck;
    }

    SoundControl& MakeSound() {
        SoundControl* sound = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject("SoundPlayer");
            sound = &object.AddComponent<SoundControl>();
            sound->_audio = object.AddComponent<AudioSource>();
            sound->open = {"open", 0.5f};
            sound->collect = {"collect", 0.2f};
            sound->send = {"send", 0.2f};
            sound->moneyCollect = {"moneyCollect", 0.2f};
        });
        return *sound;
    }

    // A carrier standing at `at`; tagged "Player" unless it is a worker.
    PlayerCarry& MakeCarrier(glm::vec3 at, bool worker = false, PerProduct<int> most = {4, 4, 4}) {
        PlayerCarry* carrier = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject(worker ? "Worker" : "Player");
            // Stations decide by the tag, while isWorker steers the carrier's own behaviour. A
            // test may change the tag alone, as long as it does so before the next frame.
            object.tag = worker ? "HelpWorker" : "Player";
            object.transform().SetLocalPosition(at);
            world.CreateObject("Body", &object.transform()).transform().SetLocalPosition({0, 1, 0});
            object.AddComponent<CharacterController>().SetRadius(0.4f);
            carrier = &object.AddComponent<PlayerCarry>();
            carrier->isWorker = worker;
            // Each kind has its own stack, start and item height, so that a mix-up of kinds shows.
            const char* stacks[] = {"HayStack", "CrateStack", "PackStack"};
            // The kind's number indexes the names above, so their order has to follow the
            // ProducerKind values.
            for (ProducerKind kind : PRODUCER_KINDS)
                carrier->posParents[kind] =
                    world.CreateObject(stacks[static_cast<int>(kind)], &object.transform());
            // Here yPos is the height of one item and pos the next free place in the stack, which
            // climbs as items arrive. Crates start at 1.2, so the third stands at 1.2 + 2 * 0.4 =
            // 2.0 and the next place is 2.4.
            carrier->yPos = {0.5f, 0.4f, 0.3f};
            carrier->pos = {glm::vec3(0, 1, 0), glm::vec3(0, 1.2f, 0), glm::vec3(0, 1.4f, 0)};
            carrier->maximumProducts = most;
            carrier->milkPackScale = glm::vec3(0.5f);
        });
        return *carrier;
    }

    // Items to carry, made outside any station.
    void Give(PlayerCarry& carrier, ProducerKind kind, int count) {
        // Does not look at maximumProducts, so a carrier limited to 4 can be given 6. The items
        // stay at the stack's origin; only the list and the next free place are kept up to date.
        for (int i = 0; i < count; ++i) {
            GameObject& item =
                world.CreateObject("Carried", &carrier.posParents[kind]->transform());
            carrier.ListOf(kind).emplace_back(item);
            // Delivery lowers this height again by one item at a time, so skipping the step here
            // would leave the stack below its start once it is empty.
            carrier.pos[kind].y += carrier.yPos[kind];
        }
    }

    World world;
};
