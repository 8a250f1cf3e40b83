// Input stations, the truck and money piles: consumption, overflow, the truck's departure at
// capacity + 1 and the five money objects of every pack.
#include "tests/game/GameTest.h"

namespace {

using StationTest = GameTest;

TEST_F(StationTest, AFullStationDestroysEachFurtherDeliveryAndTheCarrierStillLosesIt) {
    ProducePermit& station = MakeStation("MilkCrateProducer", {0, 0, 0}, 3);
    station.destroyTime = 100.0f;  // nothing consumed meanwhile
    PlayerCarry& carrier = MakeCarrier({0, 0, 0});
    Give(carrier, ProducerKind::Hay, 4);
    Frames(12);
    EXPECT_TRUE(carrier.hayProductList.empty());
    EXPECT_EQ(station.productList.size(), 3u);
    EXPECT_EQ(station.posIndex, 3);
    EXPECT_FLOAT_EQ(station.pos[0].y, 0.25f);
    // The fourth bale is gone at the end of its frame.
    Frames(1);
    for (const Ref<GameObject>& item : station.productList) EXPECT_TRUE(item);
    EXPECT_EQ(station.posParent->transform().childCount(), 3);
}

TEST_F(StationTest, OneItemBecomesOneProductPerIntervalWhileTheProducerHasRoom) {
    ProducePermit& station = MakeStation("MilkCrateProducer", {0, 0, 0}, 10, 2);
    PlayerCarry& carrier = MakeCarrier({0, 0, 0});
    Give(carrier, ProducerKind::Hay, 3);
    Frames(12);
    carrier.gameObject().SetActive(false);  // walks away
    ProduceObject& producer = *station.producer();
    Animator& farmer = *station.farmerAnim->GetComponent<Animator>();
    EXPECT_EQ(producer.productList.size(), 0u);

    Seconds(1.0f);
    EXPECT_EQ(producer.productList.size(), 1u);
    EXPECT_EQ(station.productList.size(), 2u);
    EXPECT_EQ(farmer.GetInteger("AS"), 1);
    Seconds(1.0f);
    EXPECT_EQ(producer.productList.size(), 2u);
    // The producer is full: the station keeps its last bale and the farmer keeps working.
    Seconds(3.0f);
    EXPECT_EQ(station.productList.size(), 1u);
    EXPECT_EQ(farmer.GetInteger("AS"), 1);

    producer.productList.pop_back();
    producer.ChangeIndexAndPosition();
    Seconds(1.0f);
    EXPECT_TRUE(station.productList.empty());
    EXPECT_EQ(farmer.GetInteger("AS"), 0) << "idle exactly when the last bale is consumed";
}

TEST_F(StationTest, TheTruckLeavesAtCapacityPlusOneAndComesBackEmpty) {
    TransportationManager& truck = MakeTruck({0, 0, 0}, 3);
    PlayerCarry& carrier = MakeCarrier({0, 0, 0}, false, {4, 4, 8});
    Give(carrier, ProducerKind::MilkPack, 4);
    Frames(9);  // three packs, one every third frame
    EXPECT_EQ(truck.productList.size(), 3u);
    EXPECT_FALSE(truck.anim->GetBool("Go"));
    Frames(1);  // the fourth: "Go" in the same step
    ASSERT_EQ(truck.productList.size(), 4u);
    EXPECT_TRUE(truck.anim->GetBool("Go"));
    EXPECT_FALSE(truck.isGo);
    EXPECT_EQ(truck.productList.back()->transform().parent(), &truck.posParent->transform());

    carrier.gameObject().SetActive(false);
    Seconds(0.52f);
    EXPECT_TRUE(truck.isGo);
    EXPECT_TRUE(truck.productList.empty());
    EXPECT_EQ(truck.posIndex, 0);
    EXPECT_FLOAT_EQ(truck.pos[0].y, 0.25f);
    Seconds(1.0f);
    EXPECT_FALSE(truck.isGo);
    EXPECT_FALSE(truck.anim->GetBool("Go"));
}

TEST_F(StationTest, EveryLoadedPackDropsFiveMoneyObjects015Apart) {
    TransportationManager& truck = MakeTruck({0, 0, 0}, 10);
    MoneyModelManager& pile = *truck.money;
    PlayerCarry& carrier = MakeCarrier({0, 0, 0}, false, {4, 4, 8});
    Give(carrier, ProducerKind::MilkPack, 1);
    Frames(1);
    std::vector<std::size_t> counts;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        counts.push_back(pile.moneyList.size());
    }
    // 0.15 s is the 8th frame after the load; then every 7 or 8 frames.
    EXPECT_EQ(counts[6], 0u);
    EXPECT_EQ(counts[7], 1u);
    ASSERT_EQ(pile.moneyList.size(), 5u);
    EXPECT_EQ(counts[39], 5u);
    EXPECT_EQ(world.store().GetInt("PileCount"), 5);
    // Five objects in four slots: the fifth starts the next layer.
    EXPECT_FLOAT_EQ(pile.moneyList[3]->transform().localPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(pile.moneyList[4]->transform().localPosition().y, 0.35f);
    EXPECT_EQ(pile.posIndex, 1);
}

TEST_F(StationTest, APileRestoresItsSavedCountWithoutWritingIt) {
    world.store().SetInt("PileCount", 6);
    TransportationManager& truck = MakeTruck({0, 0, 0}, 10);
    Frames(1);
    MoneyModelManager& pile = *truck.money;
    ASSERT_EQ(pile.moneyList.size(), 6u);
    EXPECT_EQ(pile.posIndex, 2);
    EXPECT_FLOAT_EQ(pile.moneyList[5]->transform().localPosition().y, 0.35f);
}

}  // namespace
