// Producers: the grid's layers both ways, a restart into the same slots, the hay cycle, the
// hay upgrade's single-precision steps and the interval label.
#include <cmath>
#include <limits>

#include "engine/text/Culture.h"
#include "engine/ui/Text.h"
#include "game/flow/SaveKeys.h"
#include "tests/game/GameTest.h"

namespace {

using ProduceObjectTest = GameTest;

// Gives the products' world positions in list order, so comparing two results checks slot, layer
// and order together.
std::vector<glm::vec3> Places(const ProduceObject& producer) {
    std::vector<glm::vec3> places;
    for (const Ref<GameObject>& product : producer.productList)
        places.push_back(product->transform().position());
    return places;
}

TEST_F(ProduceObjectTest, AFullLayerStartsTheNextOneUpAndTakingOneStepsBackDown) {
    ProduceObject& producer = MakeProducer("MilkCrateProducer", {5, 0, 5});
    Frames(1);
    // Calling SpawnAfterPermit directly makes the products at once, without waiting for intervals.
    for (int i = 0; i < 5; ++i) producer.SpawnAfterPermit();

    // Four slots: the fifth product stands on slot 0, one layer (0.5) up.
    ASSERT_EQ(producer.productList.size(), 5u);
    glm::vec3 first = producer.productList[0]->transform().position();
    glm::vec3 fifth = producer.productList[4]->transform().position();
    EXPECT_FLOAT_EQ(fifth.x, first.x);
    EXPECT_FLOAT_EQ(fifth.z, first.z);
    EXPECT_FLOAT_EQ(fifth.y, first.y + 0.5f);
    // posIndex is the slot the next product takes: after five products in four slots, 5 % 4 = 1.
    EXPECT_EQ(producer.posIndex, 1);
    EXPECT_EQ(world.store().GetInt("Count"), 5);

    // Taking the fifth and the fourth back: slot 0 of the upper layer, then slot 3 below.
    producer.ChangeIndexAndPosition();
    EXPECT_EQ(producer.posIndex, 0);
    EXPECT_FLOAT_EQ(producer.pos[0].y, 0.75f);
    producer.ChangeIndexAndPosition();
    // Going back from slot 0 wraps to slot 3, and that slot's height must drop with it, from the
    // 0.75 layer to the 0.25 one, or the next product would float.
    EXPECT_EQ(producer.posIndex, 3);
    EXPECT_FLOAT_EQ(producer.pos[3].y, 0.25f);
}

TEST_F(ProduceObjectTest, ARestartShowsTheSavedCountInTheSameSlotsAndLayers) {
    ProduceObject& before = MakeProducer("MilkPackProducer", {0, 0, 0}, 20);
    Frames(1);
    // Seven products fill the lower layer and three slots of the upper one, so the restart has to
    // rebuild a partly filled layer: 7 = 4 + 3, which leaves posIndex at 3.
    for (int i = 0; i < 7; ++i) before.SpawnAfterPermit();
    // The positions are copied now because the reference to the first producer must not be used
    // once its object is destroyed.
    std::vector<glm::vec3> places = Places(before);

    // The next run's producer reads the same key.
    world.Destroy(before.gameObject());
    Frames(1);
    ProduceObject& after = MakeProducer("MilkPackProducer", {0, 0, 0}, 20);
    Frames(1);
    // The vectors are compared exactly, so restored heights must come out the same to the last bit
    // as those reached by spawning.
    EXPECT_EQ(Places(after), places);
    EXPECT_EQ(after.posIndex, 3);
}

TEST_F(ProduceObjectTest, ASavedCountAboveCapacityIsShownInFullAndNothingMoreIsMade) {
    // The count goes into the store before the producer exists, since it is read when the producer
    // starts.
    world.store().SetInt("Count", 6);
    ProduceObject& producer = MakeProducer("HayProducer", {0, 0, 0}, 4);
    // Three seconds cover several one-second intervals. The count, 6, is already past the
    // capacity, 4, so a check for equality with the capacity would not stop production here.
    Seconds(3.0f);
    EXPECT_EQ(producer.productList.size(), 6u);
}

TEST_F(ProduceObjectTest, ADamagedSavedCountStartsTheStationEmptyWithAWarning) {
    // A money pile counts what it does not show, so there only a count below zero is damage.
    const struct {
        int saved;
        bool pileDamaged;
    } cases[] = {{-3, true},
                 {std::numeric_limits<int>::min(), true},
                 {ProduceObject::MOST_SAVED_PRODUCTS + 1, false}};
    for (const auto& [saved, pileDamaged] : cases) {
        // A fresh capture in each round keeps the warnings of earlier cases out of the count
        // below.
        Log::Capture capture;
        world.store().SetInt("Count", saved);
        // The same value goes under both keys, so one round tests the producer and the truck's
        // money pile side by side.
        world.store().SetInt("PileCount", saved);
        ProduceObject& producer = MakeProducer("MilkCrateProducer", {0, 0, 0});
        TransportationManager& truck = MakeTruck({9, 0, 0}, 4);
        Frames(1);
        EXPECT_TRUE(producer.productList.empty()) << saved;
        EXPECT_EQ(truck.money->moneyList.empty(), pileDamaged) << saved;
        // A negative count gives two warnings, one from the producer and one from the pile. One
        // above the limit gives a single warning, because the pile accepts it.
        EXPECT_EQ(capture.Matching("is out of range; it starts empty").size(),
                  pileDamaged ? 2u : 1u)
            << saved;
    }
}

TEST_F(ProduceObjectTest, TheHayCycleMakesABaleAtOnceThenOnePerIntervalUntilFull) {
    ProduceObject* producer = nullptr;
    FarmerAnimation* farmer = nullptr;
    world.Build([&] {
        GameObject& farmerObject = world.CreateObject("Farmer");
        farmerObject.AddComponent<Animator>();
        farmer = &farmerObject.AddComponent<FarmerAnimation>();
        GameObject& object = world.CreateObject("HayProducer");
        producer = &AddProducer(object, "HayProducer", 3, "HayCount");
        // The farmer is linked inside the build, before the first frame makes a bale and sets its
        // animation.
        producer->farmerAnim = *farmer;
    });
    Frames(1);
    EXPECT_EQ(producer->productList.size(), 1u);
    EXPECT_EQ(farmer->anim->GetInteger("AS"), 1);
    // The interval is one second: 0.9 s is still too early for the second bale, and the next 0.2 s
    // carries the clock past it.
    Seconds(0.9f);
    EXPECT_EQ(producer->productList.size(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(producer->productList.size(), 2u);
    // The third bale fills the capacity of 3 about two seconds in; the remaining time shows that
    // no fourth follows.
    Seconds(3.0f);
    EXPECT_EQ(producer->productList.size(), 3u);
    EXPECT_EQ(farmer->anim->GetInteger("AS"), 0) << "a full producer idles its farmer";
    EXPECT_EQ(world.store().GetInt("HayCount"), 3);
}

TEST_F(ProduceObjectTest, HayUpgradesStepTheIntervalInSinglePrecisionAndStopAtATenth) {
    ProduceObject& producer = MakeProducer("HayProducer", {0, 0, 0});
    Frames(1);
    // Nine steps of 0.1f down from 1.0f end just below 0.1f through rounding, so the tenth call
    // finds the floor reached and changes nothing.
    for (int i = 0; i < 9; ++i) producer.UpgradeFunction(UpgradeKind::Hay);
    float nine = producer.timeToSpawn[0];
    EXPECT_NEAR(nine, 0.0999999f, 1e-6f);
    EXPECT_LE(nine, 0.1f);
    producer.UpgradeFunction(UpgradeKind::Hay);
    EXPECT_EQ(producer.timeToSpawn[0], nine);
    // Exact equality holds because the interval is stored as the same float, with no rounding on
    // the way.
    EXPECT_EQ(world.store().GetFloat(SaveKeys::HAY_SPEED), nine);

    // From 0.3f two steps leave about 0.10000002, still above 0.1f, so a third step is allowed and
    // lands near 1.5e-8 instead of zero. Doing the steps in double precision would change these
    // results.
    producer.timeToSpawn[0] = 0.3f;
    producer.UpgradeFunction(UpgradeKind::Hay);
    producer.UpgradeFunction(UpgradeKind::Hay);
    EXPECT_GT(producer.timeToSpawn[0], 0.1f);
    producer.UpgradeFunction(UpgradeKind::Hay);
    EXPECT_NEAR(producer.timeToSpawn[0], 1.5e-8f, 1e-8f);

    // An upgrade of another kind must leave the hay interval alone.
    producer.UpgradeFunction(UpgradeKind::Money);
    EXPECT_NEAR(producer.timeToSpawn[0], 1.5e-8f, 1e-8f);
}

TEST_F(ProduceObjectTest, OnlyTheHayProducerTakesTheSavedInterval) {
    world.store().SetFloat(SaveKeys::HAY_SPEED, 0.7f);
    ProduceObject& hay = MakeProducer("HayProducer", {0, 0, 0});
    ProduceObject& crates = MakeProducer("MilkCrateProducer", {9, 0, 0});
    Frames(1);
    EXPECT_EQ(hay.timeToSpawn[0], 0.7f);
    EXPECT_EQ(crates.timeToSpawn[0], 1.0f);
    // The crate producer also receives the hay upgrade, but its interval stays at the configured
    // second.
    crates.UpgradeFunction(UpgradeKind::Hay);
    EXPECT_EQ(crates.timeToSpawn[0], 1.0f);
}

TEST_F(ProduceObjectTest, ABrokenSavedIntervalKeepsTheConfiguredOneWithAWarning) {
    // The capture has to be open before the producer starts, because that is when the saved
    // interval is read and the warning logged.
    Log::Capture capture;
    world.store().SetFloat(SaveKeys::HAY_SPEED, -2.0f);
    ProduceObject& hay = MakeProducer("HayProducer", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(hay.timeToSpawn[0], 1.0f);
    EXPECT_EQ(capture.Matching("Saved hay interval").size(), 1u);
}

TEST(IntervalText, ShowsOneDecimalCutAtOrBelowASecondAndNeverNoTimeForAPositiveOne) {
    // Above a second the digits stay whole, as in 2.25. From a second down they are cut, not
    // rounded: 0.45 gives 0.4. A plain cut would turn 0.0999999 into 0.0, so positive values show
    // at least 0.1.
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {1.5f, "1.5"},  {2.25f, "2.25"},         {1.0f, "1.0"}, {0.9f, "0.9"},
        {0.45f, "0.4"}, {0.2f, "0.2"},           {0.1f, "0.1"}, {0.0999999f, "0.1"},
        {0.0f, "0.0"},  {1.4901161e-08f, "0.1"},  // exponent form: not "1.4", nor "0.0" for a
                                                  // positive interval
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProduceObject::IntervalText(c.seconds), c.shown) << c.seconds;
}

TEST(IntervalText, UsesAPointBelowASecondWhateverTheCulture) {
    // A decimal comma is set to show that the short form ignores it.
    Culture::SetCurrent(Culture{','});
    EXPECT_EQ(ProduceObject::IntervalText(0.45f), "0.4");
    EXPECT_EQ(ProduceObject::IntervalText(1.0f), "1.0");
    // The culture is shared by the whole process, so it is put back for later tests. The checks
    // above use EXPECT, which carries on after a failure and still reaches this line.
    Culture::SetCurrent(Culture::Invariant());
}

TEST_F(ProduceObjectTest, TheLabelShowsTheIntervalAtStartAndAfterEachUpgrade) {
    Text* label = nullptr;
    ProduceObject* producer = nullptr;
    world.Build([&] {
        label = &world.CreateObject("Label").AddComponent<Text>();
        producer = &AddProducer(world.CreateObject("HayProducer"), "HayProducer", 4, "Hay");
        producer->timerText = *label;
    });
    Frames(1);
    EXPECT_EQ(label->text, "1.0 s");
    producer->UpgradeFunction(UpgradeKind::Hay);
    EXPECT_EQ(label->text, "0.9 s");
}

TEST_F(ProduceObjectTest, TheLabelShowsEachIntervalInSecondsAndNeverNoTimeAtItsFloor) {
    Text* label = nullptr;
    ProduceObject* producer = nullptr;
    world.Build([&] {
        label = &world.CreateObject("Label").AddComponent<Text>();
        producer = &AddProducer(world.CreateObject("HayProducer"), "HayProducer", 4, "Hay");
        producer->timerText = *label;
    });
    Frames(1);
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {2.25f, "2.25 s"}, {1.0f, "1.0 s"},       {0.45f, "0.4 s"},
        {0.1f, "0.1 s"},   {0.0999999f, "0.1 s"},
    };
    for (const auto& c : cases) {
        // Writing the interval directly bypasses the upgrade, so the test asks for the label's
        // refresh itself.
        producer->timeToSpawn[0] = c.seconds;
        producer->TimerTextFixed();
        EXPECT_EQ(label->text, c.shown) << c.seconds;
    }
}

TEST_F(ProduceObjectTest, UpgradesBringTheLabelToItsFloorWhichStillShowsTime) {
    Text* label = nullptr;
    ProduceObject* producer = nullptr;
    world.Build([&] {
        label = &world.CreateObject("Label").AddComponent<Text>();
        producer = &AddProducer(world.CreateObject("HayProducer"), "HayProducer", 4, "Hay");
        producer->timerText = *label;
    });
    Frames(1);
    // Nine of the twenty upgrades reach the floor; the other eleven must neither take the interval
    // to zero nor change the label.
    for (int i = 0; i < 20; ++i) producer->UpgradeFunction(UpgradeKind::Hay);
    EXPECT_GT(producer->timeToSpawn[0], 0.0f);
    EXPECT_EQ(label->text, "0.1 s");
}

}  // namespace
