// The hand-off rules as tables: which carried kind takes which offered kind, which station serves
// which tag, the "AS" a carrier shows at each moment of a round, where every product, carried
// item, delivered item and loaded pack stands, and the truck's trip.
#include <optional>

#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerMove.h"
#include "tests/game/GameTest.h"

namespace {

// Checks hand-offs between carriers and stations by running tables of cases in one world, with the
// cases set far apart so that their triggers do not meet. A test fills a producer or gives a
// carrier items, puts the carrier inside a trigger, runs a counted number of frames and compares
// lists, positions or animation state. The frame counts matter: the first item moves in the first
// frame or two, later ones follow a few frames apart, and a moved item needs 0.3 s to land.
// ExpectGrid holds the placing rule that the position tests share.
class HandOffTableTest : public GameTest {
protected:
    // Indexed by the value of ProducerKind, so the order has to match the enum.
    static constexpr const char* PRODUCERS[] = {"HayProducer", "MilkCrateProducer",
                                                "MilkPackProducer"};

    // A producer of `kind` at `at` holding `count` products.
    ProduceObject& FilledProducer(ProducerKind kind, glm::vec3 at, int count) {
        const char* name = PRODUCERS[static_cast<int>(kind)];
        const std::string key = name + std::to_string(++producers_);
        // The limit of 20 lies above every count asked for here, so the producer never fills up
        // while it is being stocked.
        ProduceObject& producer = MakeProducer(name, at, 20, key);
        producer.timeToSpawn = {100.0f};  // the hay cycle makes one at its start, then waits
        Frames(1);
        // Starts from what is already there. For a count of 2, hay has made one in the first frame
        // and gets one more, while the other kinds start at none and get two.
        for (int made = static_cast<int>(producer.productList.size()); made < count; ++made)
            producer.SpawnAfterPermit();
        return producer;
    }

    // Expects item n to stand at slot n mod L of layer n / L of `slots` (its start heights).
    static void ExpectGrid(const std::vector<Ref<GameObject>>& items,
                           const std::vector<glm::vec3>& slots, float yPos, bool world) {
        // With four slots and yPos 0.5, item 6 belongs in slot 2 of layer 1, at a height of 0.25 +
        // 0.5 = 0.75. With a single slot the layer equals n, which describes a plain stack. An
        // empty list passes without a check, so callers assert the size first.
        for (std::size_t n = 0; n < items.size(); ++n) {
            SCOPED_TRACE(n);
            // A failed ASSERT leaves only this function; the calling test goes on.
            ASSERT_TRUE(items[n]);
            const Transform& placed = items[n]->transform();
            glm::vec3 at = world ? placed.position() : placed.localPosition();
            const std::size_t layer = n / slots.size();
            glm::vec3 expected =
                slots[n % slots.size()] + glm::vec3(0, static_cast<float>(layer) * yPos, 0);
            EXPECT_NEAR(at.x, expected.x, 1e-4f);
            EXPECT_NEAR(at.y, expected.y, 1e-4f);
            EXPECT_NEAR(at.z, expected.z, 1e-4f);
        }
    }

private:
    int producers_ = 0;  // each has its own save key
};

TEST_F(HandOffTableTest, ACarrierTakesAnOfferedKindOnlyWhenEmptyOrCarryingThatKind) {
    const std::optional<ProducerKind> NONE;
    for (std::optional<ProducerKind> carried :
         {NONE, std::optional(ProducerKind::Hay), std::optional(ProducerKind::MilkCrate),
          std::optional(ProducerKind::MilkPack)}) {
        const int carriedIndex = carried ? static_cast<int>(*carried) : -1;
        for (ProducerKind offered : PRODUCER_KINDS) {
            const int offeredIndex = static_cast<int>(offered);
            SCOPED_TRACE(::testing::Message()
                         << "carried " << carriedIndex << ", offered " << offeredIndex);
            // Twelve cases share the world, so each gets its own cell 40 units from the next. An
            // empty carrier has index -1 and therefore uses column 0.
            glm::vec3 at(static_cast<float>(40 * (carriedIndex + 1)), 0,
                         static_cast<float>(40 * offeredIndex));
            ProduceObject& producer = FilledProducer(offered, at, 2);
            PlayerCarry& carrier = MakeCarrier(at + glm::vec3(0.5f, 0, 0));
            if (carried) Give(carrier, *carried, 1);
            // Long enough for one item to change hands, too short for a second, so the expected
            // counts differ by one at most.
            Frames(2);
            // An empty optional never equals a kind, so the empty-handed case needs its own test.
            // Carrying hay at a hay producer gives 2 hay and leaves 1 product; carrying hay at a
            // crate producer leaves 1 hay, no crates and 2 products.
            const bool takes = !carried || carried == offered;
            EXPECT_EQ(carrier.ListOf(offered).size(),
                      (carried == offered ? 1u : 0u) + (takes ? 1u : 0u));
            EXPECT_EQ(producer.productList.size(), takes ? 1u : 2u);
            EXPECT_EQ(carrier.CarriedCount(), (carried == NONE ? 0 : 1) + (takes ? 1 : 0));
            carrier.gameObject().SetActive(false);
        }
    }
}

TEST_F(HandOffTableTest, EachStationServesItsTagsAndNoOther) {
    MakeWallet(0);
    enum Station { PRODUCER, INPUT, TRUCK, PILE };
    const struct {
        Station station;
        const char* tag;
        bool served;
    } cases[] = {
        {PRODUCER, "Player", true}, {PRODUCER, "HelpWorker", true}, {PRODUCER, "Cow", false},
        {INPUT, "Player", true},    {INPUT, "HelpWorker", true},    {INPUT, "Cow", false},
        {TRUCK, "Player", true},    {TRUCK, "HelpWorker", true},    {TRUCK, "Cow", false},
        {PILE, "Player", true},     {PILE, "HelpWorker", false},    {PILE, "Cow", false},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.station << " " << c.tag);
        glm::vec3 at(x += 100.0f, 0, 0);
        // Asked only after the carrier has had its frames. The lambdas refer to objects that live
        // in the world, so they can be called after the branch that made them has ended.
        std::function<bool()> served;
        std::optional<ProducerKind> carried;
        if (c.station == PRODUCER) {
            ProduceObject& producer = FilledProducer(ProducerKind::MilkCrate, at, 1);
            served = [&producer] { return producer.productList.empty(); };
        } else if (c.station == INPUT) {
            // A station is named after what it makes, not what it takes: the crate station takes
            // hay, and the pack station takes crates.
            ProducePermit& station = MakeStation("MilkCrateProducer", at, 10);
            carried = ProducerKind::Hay;
            served = [&station] { return station.productList.size() == 1; };
        } else if (c.station == TRUCK) {
            TransportationManager& truck = MakeTruck(at, 10, at + glm::vec3(0, 0, -30));
            carried = ProducerKind::MilkPack;
            served = [&truck] { return truck.productList.size() == 1; };
        } else {
            // The positions are swapped, so that the pile lies where the carrier will stand and
            // the truck is 30 units away.
            MoneyModelManager& pile = *MakeTruck(at + glm::vec3(0, 0, 30), 10, at).money;
            // The pile gets a first frame before money is asked of it, and then a second for the
            // money to appear. The two rows that expect no service also prove that money was lying
            // there.
            Frames(1);
            pile.SpawnMoney();
            Seconds(1.0f);
            served = [&pile] { return pile.moneyList.empty(); };
        }
        PlayerCarry& carrier = MakeCarrier(at, std::string(c.tag) == "HelpWorker");
        // Set before the next frame, so no station sees the tag the builder gave. The "Cow"
        // carrier is otherwise an ordinary player.
        carrier.gameObject().tag = c.tag;
        if (carried) Give(carrier, *carried, 1);
        Frames(2);
        EXPECT_EQ(served(), c.served);
        carrier.gameObject().SetActive(false);
    }
}

// A round: away from every station, the first and second pick-up at a crate producer, then the
// first and the last delivery at the milk-pack station. The player's walking step shows its
// carrying at the frame's end; a worker shows it at once and always walks.
TEST_F(HandOffTableTest, TheCarriersAnimationStateFollowsEachMomentOfARound) {
    // Carrying adds 2 to the base state, which is 0 for the standing player and 1 for the worker.
    // The first delivery still leaves one crate in hand, so the number drops only at the last.
    const struct {
        bool worker;
        std::array<int, 5> as;  // away, 1st pick-up, 2nd pick-up, 1st delivery, last delivery
    } cases[] = {{false, {0, 2, 2, 2, 0}}, {true, {1, 3, 3, 3, 1}}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worker ? "worker" : "player");
        glm::vec3 at(x += 100.0f, 0, 0);
        FilledProducer(ProducerKind::MilkCrate, at, 2);
        MakeStation("MilkPackProducer", at + glm::vec3(0, 0, 30), 10);
        // Halfway between the two stations and outside both triggers, so the first sample shows
        // empty hands.
        PlayerCarry& carrier = MakeCarrier(at + glm::vec3(0, 0, 15), c.worker);
        Animator* animator = nullptr;
        world.Build([&] {
            GameObject& object = carrier.gameObject();
            if (c.worker) {
                animator = &object.AddComponent<Animator>();
                object.AddComponent<WorkerAnimations>().anim = *animator;
                return;
            }
            // The model starts hidden and is shown by PlayerAnimation. Its Animator is added after
            // the model is listed, which is in time because both happen inside the same Build,
            // before a frame runs.
            GameObject& model = world.CreateObject("Character0", &object.transform());
            model.SetActive(false);
            PlayerAnimation& animation = object.AddComponent<PlayerAnimation>();
            animation.characters.emplace_back(model);
            animator = &model.AddComponent<Animator>();
            object.AddComponent<PlayerMove>().anim = animation;
        });
        std::vector<int> seen;
        Frames(1);
        seen.push_back(animator->GetInteger("AS"));
        carrier.transform().SetLocalPosition(at + glm::vec3(0.5f, 0, 0));
        // One frame brings the first crate and three more the second. The counts add up, so the
        // second sample is taken in the fourth frame.
        for (int moment : {1, 3}) {
            Frames(moment);
            seen.push_back(animator->GetInteger("AS"));
        }
        // Without both crates the delivery samples below would mean nothing, so the test stops
        // here.
        ASSERT_EQ(carrier.milkCrateList.size(), 2u);
        carrier.transform().SetLocalPosition(at + glm::vec3(0, 0, 30));
        for (int moment : {3, 3}) {
            Frames(moment);
            seen.push_back(animator->GetInteger("AS"));
        }
        EXPECT_TRUE(carrier.milkCrateList.empty());
        EXPECT_EQ(seen, std::vector<int>(c.as.begin(), c.as.end()));
        carrier.gameObject().SetActive(false);
    }
}

TEST_F(HandOffTableTest, ProductKStandsInSlotKModLOfLayerKDivL) {
    // Away from the origin, so that local and world positions cannot be confused. Nine products
    // fill two layers of four, and the last stands in slot 0 of layer 2, at a height of 0.25 + 2 *
    // 0.5 = 1.25.
    const glm::vec3 at(5, 0, 5);
    ProduceObject& producer = FilledProducer(ProducerKind::MilkCrate, at, 9);
    ASSERT_EQ(producer.productList.size(), 9u);
    ExpectGrid(producer.productList, Square(at), 0.5f, true);
}

TEST_F(HandOffTableTest, APickedItemJumpsFromItsSlotOntoTheTopOfItsKindsStack) {
    for (ProducerKind kind : PRODUCER_KINDS) {
        SCOPED_TRACE(static_cast<int>(kind));
        glm::vec3 at(static_cast<float>(50 * static_cast<int>(kind)), 0, 0);
        ProduceObject& producer = FilledProducer(kind, at, 3);
        ASSERT_EQ(producer.productList.size(), 3u);
        // The newest product is taken first. Its place is copied now, because the item begins to
        // move in the carrier's first frame.
        glm::vec3 stood = producer.productList.back()->transform().position();
        PlayerCarry& carrier = MakeCarrier(at + glm::vec3(0.5f, 0, 0));
        // Copied before the pick-ups, which raise pos with every item.
        const glm::vec3 start = carrier.pos[kind];
        Frames(1);
        const std::vector<Ref<GameObject>>& stack = carrier.ListOf(kind);
        ASSERT_EQ(stack.size(), 1u);
        // One frame into a 0.3 s jump: still beside the slot it left.
        glm::vec3 now = stack[0]->transform().position();
        // The way from slot 2 to the stack is about 1.12 units across the ground. One frame is a
        // fifteenth of the jump, so at an even pace the item has moved about 0.07.
        EXPECT_LT(glm::length(glm::vec2(now.x - stood.x, now.z - stood.z)), 0.2f);

        Frames(6);
        ASSERT_EQ(stack.size(), 3u);
        // Longer than one jump, so even the item taken last has landed before its place is
        // checked.
        Seconds(0.4f);
        for (const Ref<GameObject>& item : stack)
            EXPECT_EQ(item->transform().parent(), &carrier.posParents[kind]->transform());
        ExpectGrid(stack, {start}, carrier.yPos[kind], false);
        // The next free place lies above three items: for hay, 1 + 3 * 0.5 = 2.5.
        EXPECT_FLOAT_EQ(carrier.pos[kind].y, start.y + 3 * carrier.yPos[kind]);
        carrier.gameObject().SetActive(false);
    }
}

TEST_F(HandOffTableTest, DeliveredItemKStandsInSlotKModLOfTheStationsGrid) {
    ProducePermit& station = MakeStation("MilkPackProducer", {0, 0, 0}, 10);
    // Keeps the station from using up delivered items while the grid is being checked.
    station.destroyTime = 100.0f;
    // At the trigger's corner, so that the stack stands apart from the station's slots.
    PlayerCarry& carrier = MakeCarrier({1.2f, 0, -1.2f});
    Give(carrier, ProducerKind::MilkCrate, 6);
    Frames(1);
    ASSERT_EQ(station.productList.size(), 1u);
    // One frame into a 0.3 s jump: still beside the stack it left.
    glm::vec3 now = station.productList[0]->transform().position();
    // The stack stands at z = -1.2, hence the plus sign. Slot 0 is about 1.7 units away, so one
    // even frame of the jump covers about 0.11.
    EXPECT_LT(glm::length(glm::vec2(now.x - 1.2f, now.z + 1.2f)), 0.2f);
    Frames(17);
    ASSERT_EQ(station.productList.size(), 6u);
    Seconds(0.4f);
    ExpectGrid(station.productList, Square(glm::vec3(0.0f)), 0.5f, false);
    for (const Ref<GameObject>& item : station.productList)
        EXPECT_EQ(item->transform().parent(), &station.posParent->transform());
    // Six crates had raised it to 1.2 + 6 * 0.4 = 3.6, and each delivery took 0.4 off again.
    EXPECT_FLOAT_EQ(carrier.pos[ProducerKind::MilkCrate].y, 1.2f) << "back to its start";
}

TEST_F(HandOffTableTest, ALoadedPackStandsInItsSlotOnTheTruckAtThePackScale) {
    TransportationManager& truck = MakeTruck({0, 0, 0}, 10);
    PlayerCarry& carrier = MakeCarrier({0, 0, 0}, false, {4, 4, 8});
    Give(carrier, ProducerKind::MilkPack, 6);
    // Time for six packs. The truck's limit of 10 is not passed, so it stays and the load can be
    // looked at.
    Frames(18);
    ASSERT_EQ(truck.productList.size(), 6u);
    Seconds(0.4f);
    ExpectGrid(truck.productList, Square(glm::vec3(0.0f)), 0.5f, false);
    for (const Ref<GameObject>& pack : truck.productList) {
        EXPECT_EQ(pack->transform().parent(), &truck.posParent->transform());
        EXPECT_LT(glm::length(pack->transform().localScale() - carrier.milkPackScale), 1e-5f);
    }
}

// The truck leaves with max + 1 packs: away from 0.5 s to 1.5 s after, and a pack loaded while
// it is away is gone at the next frame yet pays its five money objects all the same.
TEST_F(HandOffTableTest, TheTruckIsAwayFromHalfASecondToOneAndAHalfAndAPackLoadedMeanwhilePays) {
    // With a limit of 1 the second pack sends the truck off.
    TransportationManager& truck = MakeTruck({0, 0, 0}, 1);
    MoneyModelManager& pile = *truck.money;
    PlayerCarry& first = MakeCarrier({0, 0, 0}, false, {4, 4, 8});
    Give(first, ProducerKind::MilkPack, 2);
    // Waits for the departure itself, since the moments below count from the frame in which "Go"
    // turns on. The limit of 20 frames keeps a truck that never leaves from hanging the test.
    int frames = 0;
    while (!truck.anim->GetBool("Go") && frames++ < 20) Frames(1);
    ASSERT_TRUE(truck.anim->GetBool("Go"));
    first.gameObject().SetActive(false);

    const struct {
        float at;  // seconds after the departure began
        bool away;
    } moments[] = {{0.4f, false}, {0.6f, true}, {1.3f, true}, {1.6f, false}};
    float elapsed = 0;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.at);
        Seconds(moment.at - elapsed);
        elapsed = moment.at;
        // The two flags cover different spans: "Go" is on from the departure to 1.5 s, isGo only
        // from 0.5 s. At 0.4 s the truck is therefore leaving but not yet away.
        EXPECT_EQ(truck.isGo, moment.away);
        EXPECT_EQ(truck.anim->GetBool("Go"), moment.at < 1.5f);
        if (moment.at == 0.6f) {
            EXPECT_TRUE(truck.productList.empty());
            PlayerCarry& second = MakeCarrier({0, 0, 0}, true, {4, 4, 8});
            Give(second, ProducerKind::MilkPack, 1);
            Frames(1);
            EXPECT_TRUE(second.milkPackList.empty()) << "loaded while away";
            Frames(1);
            EXPECT_TRUE(truck.productList.empty()) << "and gone at the next frame";
            // Counts the two frames run in this branch, so the next wait is 1.3 - 0.64 = 0.66 s
            // and still ends at 1.3 s.
            elapsed += 2 * FRAME;
        }
    }
    Seconds(1.0f);
    // Two packs left with the truck and one was loaded while it was away: 3 * 5 = 15. The second
    // before this lets the remaining money appear.
    EXPECT_EQ(pile.moneyList.size(), 15u) << "five for each of the three packs";
}

}  // namespace
