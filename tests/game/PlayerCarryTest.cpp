// The carrier's hand-off rules as the stations drive them on each physics step: the cooldown
// that belongs to the carrier, one kind at a time, full stacks, deliveries and money sweeps.
#include "engine/core/Prefab.h"
#include "tests/game/GameTest.h"

namespace {

using PlayerCarryTest = GameTest;

// The carrier can be served at frames 1, 4, 7 and so on up to 28, which makes ten items in 30
// frames. A cooldown kept by each station would let both serve it and give twenty.
TEST_F(PlayerCarryTest, TheCooldownBelongsToTheCarrierAcrossTwoStations) {
    // Two producers overlap where the carrier stands; each asks it on every step.
    ProduceObject& left = MakeProducer("MilkCrateProducer", {0, 0, 0}, 20, "Left");
    ProduceObject& right = MakeProducer("MilkCrateProducer", {1, 0, 0}, 20, "Right");
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        left.SpawnAfterPermit();
        right.SpawnAfterPermit();
    }
    // Room for 20 of a kind keeps the stack from filling, so the cooldown alone limits the count.
    PlayerCarry& carrier = MakeCarrier({0.5f, 0, 0}, false, {20, 20, 20});
    // 0.05 s of cooldown at 0.02 s a frame: one item every third frame, whichever station.
    Frames(30);
    EXPECT_EQ(carrier.milkCrateList.size(), 10u);
    EXPECT_EQ(left.productList.size() + right.productList.size(), 10u);
    EXPECT_EQ(world.store().GetInt("Left") + world.store().GetInt("Right"), 10);
}

// Ten frames are several cooldowns long, so the crate stays behind because of the hay and not for
// lack of a turn.
TEST_F(PlayerCarryTest, ACarrierHoldingOneKindTakesNoOther) {
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {0, 0, 0});
    Frames(1);
    crates.SpawnAfterPermit();
    PlayerCarry& carrier = MakeCarrier({0.5f, 0, 0});
    Give(carrier, ProducerKind::Hay, 1);
    Frames(10);
    EXPECT_TRUE(carrier.milkCrateList.empty());
    EXPECT_EQ(crates.productList.size(), 1u);
}

TEST_F(PlayerCarryTest, APickUpMovesTheTopProductOntoTheStackAndRaisesIt) {
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {0, 0, 0});
    Frames(1);
    crates.SpawnAfterPermit();
    crates.SpawnAfterPermit();
    ASSERT_EQ(crates.productList.size(), 2u);
    // The producer's last product is its top one. It is noted before the carrier exists, so the
    // test can follow the same object onto the stack.
    Ref<GameObject> top = crates.productList.back();
    PlayerCarry& carrier = MakeCarrier({0.5f, 0, 0});
    Frames(1);
    ASSERT_EQ(carrier.milkCrateList.size(), 1u);
    EXPECT_TRUE(carrier.milkCrateList[0] == top);
    EXPECT_EQ(top->transform().parent(), &carrier.posParents[ProducerKind::MilkCrate]->transform());
    // The height for the next item rises at once from 1.2 to 1.6, while the crate itself is still
    // jumping. An item taken during the jump thus gets a place of its own.
    EXPECT_FLOAT_EQ(carrier.pos[ProducerKind::MilkCrate].y, 1.6f);
    EXPECT_EQ(crates.posIndex, 1);
    Seconds(0.4f);  // the jump has landed where the stack's top was
    EXPECT_NEAR(top->transform().localPosition().y, 1.2f, 1e-4f);
}

TEST_F(PlayerCarryTest, AFullStackMovesNothingButStillUsesTheTurn) {
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {0, 0, 0});
    ProducePermit& station = MakeStation("MilkPackProducer", {1, 0, 0}, 10);
    Frames(1);
    crates.SpawnAfterPermit();
    // The limit for milk crates is 2, so the two given below fill the stack.
    PlayerCarry& carrier = MakeCarrier({0.5f, 0, 0}, false, {4, 2, 4});
    Give(carrier, ProducerKind::MilkCrate, 2);
    // The producer is older, so it asks first on every step: the full stack takes each turn
    // and the station beside it gets nothing.
    Frames(10);
    EXPECT_EQ(carrier.milkCrateList.size(), 2u);
    ASSERT_EQ(crates.productList.size(), 1u);
    EXPECT_TRUE(station.productList.empty());

    // Destroying the crate does not take it off the producer's list, so it is popped as well. With
    // nothing to offer, the producer no longer uses up turns.
    world.Destroy(*crates.productList.back());
    crates.productList.pop_back();
    // The turns so far fell on frames 1, 4, 7 and 10. The next two, 13 and 16, lie within these
    // six frames and deliver both crates.
    Frames(6);
    EXPECT_EQ(station.productList.size(), 2u);
}

TEST_F(PlayerCarryTest, ASwitchedOffStationIsRefusedWithoutUsingTheTurn) {
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {0, 0, 0});
    Frames(1);
    crates.SpawnAfterPermit();
    crates.SetEnabled(false);
    PlayerCarry& carrier = MakeCarrier({0.5f, 0, 0});
    Frames(5);
    EXPECT_TRUE(carrier.milkCrateList.empty());
    // The timer has only grown, by five frames from its start of 0.15. A turn that was used would
    // have set it back.
    EXPECT_FLOAT_EQ(carrier.collectTime, 0.15f + 5 * FRAME);
}

// Three deliveries need frames 1, 4 and 7, so twelve frames are enough. The first two leave hay on
// the stack and are silent; only the third empties it and plays the clip.
TEST_F(PlayerCarryTest, TheSendSoundPlaysOnlyWhenTheStackEmpties) {
    SoundControl& sound = MakeSound();
    ProducePermit& station = MakeStation("MilkCrateProducer", {0, 0, 0}, 10);
    PlayerCarry& carrier = MakeCarrier({0, 0, 0});
    carrier.sound = sound;
    Give(carrier, ProducerKind::Hay, 3);
    Frames(12);
    EXPECT_EQ(station.productList.size(), 3u);
    // With the stack empty, the place for the next hay is back at its base height.
    EXPECT_FLOAT_EQ(carrier.pos[ProducerKind::Hay].y, 1.0f);
    ASSERT_EQ(sounds().played().size(), 1u);
    EXPECT_EQ(sounds().played()[0].clip, "send");
}

TEST_F(PlayerCarryTest, AWorkerShowsCarryingAtOnceAndPlaysNothing) {
    SoundControl& sound = MakeSound();
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {0, 0, 0});
    Frames(1);
    crates.SpawnAfterPermit();
    PlayerCarry& worker = MakeCarrier({0.5f, 0, 0}, true);
    // The worker does have a sound to play, so the silence checked below comes from its being a
    // worker.
    worker.sound = sound;
    WorkerAnimations* animation = nullptr;
    world.Build([&] {
        animation = &worker.gameObject().AddComponent<WorkerAnimations>();
        animation->anim = worker.gameObject().AddComponent<Animator>();
    });
    Frames(1);
    EXPECT_EQ(animation->anim->GetInteger("AS"), 3);
    EXPECT_TRUE(sounds().played().empty());
}

// Money ignores the one-item-a-turn rule that products follow: a single step takes all ten
// objects, credits 10 x 2 = 20, saves a count of 0 and plays one sound for the lot.
TEST_F(PlayerCarryTest, APileIsSweptWholeInOneStepAtThePackPrice) {
    MoneyManager& wallet = MakeWallet(0);
    SoundControl& sound = MakeSound();
    TransportationManager& truck = MakeTruck({0, 0, 30}, 10, {0, 0, 0});
    MoneyModelManager& pile = *truck.money;
    Frames(1);
    wallet.ChangePackPrice();  // 2 a money object
    pile.SpawnMoney();
    pile.SpawnMoney();
    Seconds(1.0f);
    ASSERT_EQ(pile.moneyList.size(), 10u);
    EXPECT_EQ(world.store().GetInt("PileCount"), 10);

    // The worker stands where the player will stand later, so only the kind of carrier differs
    // between the two checks.
    PlayerCarry& worker = MakeCarrier({0.5f, 0, 0}, true);
    Frames(3);
    EXPECT_EQ(pile.moneyList.size(), 10u) << "workers collect no money";

    PlayerCarry& player = MakeCarrier({0.5f, 0, 0});
    player.sound = sound;
    Frames(1);
    EXPECT_TRUE(pile.moneyList.empty());
    EXPECT_EQ(wallet.money, 20);
    EXPECT_EQ(world.store().GetInt("PileCount"), 0);
    // The sweep also resets the pile's cursor to the first slot and the lowest layer; otherwise
    // new money would hover at the old height.
    EXPECT_EQ(pile.posIndex, 0);
    EXPECT_FLOAT_EQ(pile.pos[0].y, 0.25f);
    ASSERT_EQ(sounds().played().size(), 1u);
    EXPECT_EQ(sounds().played()[0].clip, "moneyCollect");
    // The credit is complete before the money lands, so the player's own list is empty while the
    // objects are still in flight.
    EXPECT_TRUE(player.moneys.empty());
    (void)worker;

    // The money flies to the player and is gone once it lands.
    auto flying = [&player] {
        // Swept money is made a child of the player, so counting the children by name gives what
        // is still flying.
        int count = 0;
        for (Transform* child : player.transform().children())
            count += child->gameObject().name == "Money" ? 1 : 0;
        return count;
    };
    EXPECT_EQ(flying(), 10);
    Seconds(1.0f);
    EXPECT_EQ(flying(), 0);
}

}  // namespace
