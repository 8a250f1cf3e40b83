// Wiring checked once at build: a misspelt producer name or a station without its producer is
// one error line naming the object and the field, and the object does nothing in play.
#include "tests/game/GameTest.h"

namespace {

// Base for tests that expect errors: console output is switched off while the log member records
// the lines from the start of the test, so messages logged during a build can be checked
// afterwards.
class ProductionWiringTest : public GameTest {
protected:
    ProductionWiringTest() { Log::SetConsole(false); }
    Log::Capture log;
};

TEST_F(ProductionWiringTest, AMisspeltProducerIsNamedAtBuildAndMakesNothing) {
    ProduceObject& producer = MakeProducer("HayProducr", {0, 0, 0});
    // With a half-second interval, three seconds would be enough for several products if the
    // misspelt producer worked at all.
    producer.timeToSpawn = {0.5f};
    PlayerCarry& carrier = MakeCarrier({0, 0, 0});
    Seconds(3.0f);
    // One match after three seconds shows the error is not repeated per frame. ASSERT stops the
    // test here if there is none, since element 0 is read next.
    ASSERT_EQ(log.Matching("producerName").size(), 1u);
    EXPECT_EQ(log.Matching("producerName")[0].text,
              "ProduceObject on 'HayProducr': producerName \"HayProducr\" is not a producer "
              "(HayProducer, MilkCrateProducer or MilkPackProducer); it does nothing");
    EXPECT_EQ(log.Matching("producerName")[0].level, Log::Level::Error);
    // A direct call skips the timed cycle, so this entry must refuse as well.
    producer.SpawnAfterPermit();
    EXPECT_TRUE(producer.productList.empty());
    EXPECT_TRUE(carrier.hayProductList.empty());
    // The key must stay absent: even a written zero would count as touching the save.
    EXPECT_FALSE(world.store().HasKey("Count"));
}

TEST_F(ProductionWiringTest, AStationWhoseFirstChildHasNoProducerIsNamedAndTakesNothing) {
    ProducePermit* station = nullptr;
    world.Build([&] {
        GameObject& object = world.CreateObject("CrateStation");
        world.CreateObject("Sign", &object.transform());  // the first child: no producer
        Trigger(object);
        station = &object.AddComponent<ProducePermit>();
        station->pos = {glm::vec3(0.0f)};
        station->posParent = world.CreateObject("Stored", &object.transform());
        // The name is a valid one, which leaves the missing producer as the sole reason for the
        // error.
        station->permitName = "MilkCrateProducer";
        station->max = 4;
    });
    PlayerCarry& carrier = MakeCarrier({0, 0, 0});
    // Three bales would fit under the station's max of 4, so a full station cannot explain why
    // they stay with the carrier.
    Give(carrier, ProducerKind::Hay, 3);
    Seconds(3.0f);
    EXPECT_TRUE(
        log.Contains("ProducePermit on 'CrateStation': producer (the first child) has "
                     "no ProduceObject; it does nothing"));
    EXPECT_EQ(log.Matching("ProducePermit on").size(), 1u);
    EXPECT_FALSE(station->wired());
    EXPECT_EQ(station->producer(), nullptr);
    EXPECT_TRUE(station->productList.empty());
    EXPECT_EQ(carrier.hayProductList.size(), 3u) << "the carrier keeps its bales";
}

TEST_F(ProductionWiringTest, EachWrongFieldIsNamedWithAShortFormOfItsValue) {
    // One case has a real producer name that no station may use, the other a name far too long to
    // print whole.
    const struct {
        const char* station;   // the station's permitName
        std::string producer;  // its producer's producerName
        const char* message;
    } cases[] = {
        {"HayProducer", "MilkCrateProducer",
         "ProducePermit on 'Station': permitName \"HayProducer\" is not a station's producer"},
        {"MilkCrateProducer", std::string(5000, 'x'),
         "producerName \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (5000 characters)\" is not"},
    };
    for (const auto& c : cases) {
        // This inner capture holds the lines of one case, apart from the fixture's log.
        Log::Capture capture;
        world.Build([&] {
            GameObject& object = world.CreateObject("Station");
            // The object is named after its producer too, so in the long case both the object's
            // name and the field's value must be shortened for the line to stay under 300
            // characters.
            GameObject& made = world.CreateObject(c.producer, &object.transform());
            AddProducer(made, c.producer, 4, "StationCount");
            auto& station = object.AddComponent<ProducePermit>();
            station.pos = {glm::vec3(0.0f)};
            station.posParent = world.CreateObject("Stored", &object.transform());
            station.permitName = c.station;
        });
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
        for (const Log::Line& line : capture.lines()) EXPECT_LT(line.text.size(), 300u);
    }
}

}  // namespace
