// Whole runs of the game on the shipped farm with the bot at the pointer: a fresh install, the
// chain from hay to money, the truck's trips, a restart, and the farm loaded again under the bot.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/expansion/WorkersManager.h"
#include "game/flow/SaveKeys.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace Farm = FarmSceneBuilder;

// The wallet a fresh store opens with. The first test checks it directly and the chain test adds
// the run's earnings to it, so it has to change together with the shipped layout.
constexpr int START_MONEY = 20;  // the shipped farm's

int Count(const FarmRun& run, const char* producer) {
    return static_cast<int>(run.On<ProduceObject>(producer).productList.size());
}

// Copies positions out as plain values, so a list taken in one run can still be compared after
// that run and its objects are gone, as the restart test does.
std::vector<glm::vec3> Places(const std::vector<Ref<GameObject>>& items) {
    std::vector<glm::vec3> places;
    places.reserve(items.size());
    for (const Ref<GameObject>& item : items) places.push_back(item->transform().position());
    return places;
}

// The same places, give or take the rounding of a placement made through another parent.
void ExpectSamePlaces(const std::vector<glm::vec3>& now, const std::vector<glm::vec3>& before) {
    // Guards the indexing below. A failed ASSERT leaves just this helper, so the calling test goes
    // on to its next check.
    ASSERT_EQ(now.size(), before.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_LT(glm::length(now[i] - before[i]), 1e-4f) << "item " << i;
}

// What the run has paid into areas: the price of every area saved as paid or open.
int PaidIn(const FarmRun& run) {
    // Prices come from the layout file because a running area's own price no longer tells what was
    // paid: it reads 0 once the area is paid for.
    const FarmLayout farm = *FarmLayout::Load(FarmLayout::DefaultFile()).layout;
    std::vector<FarmLayout::PayIn> payIns;
    for (const FarmLayout::Line& line : farm.lines)
        payIns.insert(payIns.end(), {line.hayProducer.payIn, line.milkCrateStation.station.payIn,
                                     line.milkPackStation.payIn});
    for (const FarmLayout::Fence& fence : farm.fences) payIns.push_back(fence.payIn);
    int paid = 0;
    // A saved key counts the area's full price; the value under the key is not read. The area with
    // the START id is left out of the sum.
    for (const FarmLayout::PayIn& payIn : payIns)
        if (payIn.id != SaveKeys::START && run.world->store().HasKey(payIn.id)) paid += payIn.price;
    return paid;
}

// Lifts the bot's finger and lets the money already on its way land.
void StopPlaying(FarmRun& run) {
    // The order matters: with the bot still on, its next Act could press the pointer again after
    // the release below. The 2 seconds are 100 frames without the bot.
    run.botPlays = false;
    Input::Of(*run.world).SetPointer(false, {0.0f, 0.0f});
    run.Play(2.0f);
}

TEST(ChainScenario, AFreshInstallGoesThroughTheCharacterChoiceToAnEmptyFarm) {
    TempFolder folder;
    // Declared outside the block because the listeners of both runs write to it by reference, so
    // it has to outlive each run.
    std::vector<int> scenes;
    {
        // The inner block ends this run before the second one opens the same file; the destructor
        // waits until the store is durable.
        FarmRun run(folder / "save.db");
        // The constructor has already asked for the loading scene, yet the list is expected to
        // begin with 0: the test counts on that load being announced in a later step, after this
        // listener is added.
        run.world->scenes().sceneLoaded.AddListener(
            [&scenes](int index, const std::string&) { scenes.push_back(index); });
        ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
        // PlayUntil returns as soon as the farm is the active scene; one more frame gives its
        // objects a step before they are read.
        run.Play(FarmRun::FRAME);
        EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2}));
        // The default of -1 keeps a missing key apart from a saved choice of 0.
        EXPECT_EQ(run.world->store().GetInt(SaveKeys::CHARACTER, -1), 0);

        MoneyManager& wallet = run.On<MoneyManager>(Farm::WALLET);
        EXPECT_EQ(wallet.money, START_MONEY);
        EXPECT_EQ(wallet.moneyText->text, "20");
        EXPECT_EQ(run.world->store().GetInt(SaveKeys::MONEY, -1), START_MONEY);
        EXPECT_LE(Count(run, Farm::HAY_PRODUCER), 1) << "the first bale comes at once";
        EXPECT_EQ(Count(run, Farm::MILK_CRATE_PRODUCER), 0);
        EXPECT_EQ(Count(run, Farm::MILK_PACK_PRODUCER), 0);
        EXPECT_TRUE(run.On<ProducePermit>(Farm::MILK_CRATE_STATION).productList.empty());
        EXPECT_TRUE(run.On<ProducePermit>(Farm::MILK_PACK_STATION).productList.empty());
        EXPECT_TRUE(run.On<TransportationManager>(Farm::TRUCK).productList.empty());
        EXPECT_TRUE(run.On<MoneyModelManager>(Farm::MONEY_PILE).moneyList.empty());
        EXPECT_EQ(run.On<PlayerCarry>(Farm::PLAYER).CarriedCount(), 0);
    }
    // The next start goes from the loading scene straight to the farm.
    scenes.clear();
    FarmRun again(folder / "save.db");
    again.world->scenes().sceneLoaded.AddListener(
        [&scenes](int index, const std::string&) { scenes.push_back(index); });
    ASSERT_TRUE(again.PlayUntil([&again] { return again.InFarm(); }, 20.0f));
    EXPECT_EQ(scenes, (std::vector<int>{0, 2}));
}

TEST(ChainScenario, BalesBecomeCratesCratesPacksAndEachPackFiveMoneyAtThePackPrice) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    // Written before the first frame is played, so the farm is loaded with this price already in
    // the store.
    run.world->store().SetInt(SaveKeys::PACK_PRICE, 2);
    // It watches no ad, so the pack price stays where it is.
    FarmBot::Temper noAds;
    noAds.watchChance = 0.0f;
    // Swapped in before any frame runs, so the bot never acts with its default temper.
    run.bot = FarmBot(0, noAds);
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    run.Play(FarmRun::FRAME);

    int mostCrates = 0, mostPacks = 0, packsLoaded = 0;
    std::size_t onTruck = 0;
    run.Play(240.0f, [&] {
        // Crates and packs are used up as the chain moves on, so the highest count seen is kept;
        // the count at the end could be 0 in a run that worked well.
        mostCrates = std::max(mostCrates, Count(run, Farm::MILK_CRATE_PRODUCER));
        mostPacks = std::max(mostPacks, Count(run, Farm::MILK_PACK_PRODUCER));
        std::size_t now = run.On<TransportationManager>(Farm::TRUCK).productList.size();
        // Just the rises are added up. A load going from 3 to 5 adds 2, and the drop to 0 when the
        // truck is emptied adds nothing. This holds as long as no single frame both loads and
        // empties the truck.
        if (now > onTruck) packsLoaded += static_cast<int>(now - onTruck);
        onTruck = now;
    });
    StopPlaying(run);

    EXPECT_GT(mostCrates, 0);
    EXPECT_GT(mostPacks, 0);
    ASSERT_GT(packsLoaded, 10);
    MoneyManager& wallet = run.On<MoneyManager>(Farm::WALLET);
    int onPile = run.On<MoneyModelManager>(Farm::MONEY_PILE).MoneyCount();
    // Each pack puts five pieces of money on the pile, and what no longer lies there was
    // collected. With 12 packs loaded and 15 pieces left, 5 * 12 - 15 = 45 were collected.
    int collected = 5 * packsLoaded - onPile;
    EXPECT_GT(collected, 0);
    // Each collected piece is worth the pack price of 2. With 45 collected and 30 paid into areas,
    // the wallet should hold 20 + 90 - 30 = 80.
    EXPECT_EQ(wallet.money, START_MONEY + 2 * collected - PaidIn(run));
    EXPECT_EQ(wallet.moneyText->text, MoneyManager::DisplayText(wallet.money));
    EXPECT_EQ(run.world->store().GetInt(SaveKeys::MONEY), wallet.money);
    EXPECT_EQ(run.world->store().GetInt("TruckMoneyPileCount"), onPile);
}

TEST(ChainScenario, TheTruckLeavesWithMaxPlusOnePacksAndComesBackEmpty) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    run.Play(FarmRun::FRAME);
    TransportationManager& truck = run.On<TransportationManager>(Farm::TRUCK);
    std::vector<std::size_t> loadAtGo;
    std::vector<std::size_t> loadAtReturn;
    // Both hold the state of the frame before, so that the watcher can spot the one frame in which
    // a flag changes.
    bool go = false, away = false;
    run.Play(180.0f, [&] {
        bool goNow = truck.anim->GetBool("Go");
        // The load is noted once per departure, when "Go" turns true, and not on each frame it
        // stays true.
        if (goNow && !go) loadAtGo.push_back(truck.productList.size());
        // A return is the frame in which isGo falls back to false; the load is read in that same
        // frame, before new packs could hide a truck that came back with some left.
        if (away && !truck.isGo) loadAtReturn.push_back(truck.productList.size());
        go = goNow;
        away = truck.isGo;
    });
    // Two departures are needed to show that the truck fills up again after a trip.
    ASSERT_GE(loadAtGo.size(), 2u);
    for (std::size_t load : loadAtGo) EXPECT_EQ(load, static_cast<std::size_t>(truck.max + 1));
    ASSERT_FALSE(loadAtReturn.empty());
    for (std::size_t load : loadAtReturn) EXPECT_EQ(load, 0u);
    // The report counts a trip from its start, so a truck still out on the last frame adds one: 3
    // returns and a truck away make 4 trips.
    EXPECT_EQ(run.report.truckTrips(), static_cast<int>(loadAtReturn.size()) + (away ? 1 : 0));
}

TEST(ChainScenario, ARestartBringsBackProducersAndThePileInTheirSlotsAndEmptiesTheRest) {
    TempFolder folder;
    std::vector<glm::vec3> hay, crates, packs, money;
    int balance = 0;
    {
        FarmRun run(folder / "save.db");
        ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
        // Stop somewhere in the middle of a round, with items on the stations.
        run.Play(97.0f);
        // Stopping comes before the places are read, so that money still flying has landed and is
        // saved where it lies.
        StopPlaying(run);
        hay = Places(run.On<ProduceObject>(Farm::HAY_PRODUCER).productList);
        crates = Places(run.On<ProduceObject>(Farm::MILK_CRATE_PRODUCER).productList);
        packs = Places(run.On<ProduceObject>(Farm::MILK_PACK_PRODUCER).productList);
        money = Places(run.On<MoneyModelManager>(Farm::MONEY_PILE).moneyList);
        balance = run.On<MoneyManager>(Farm::WALLET).money;
        // Without this, a run that left everything empty would pass the comparisons below without
        // proving anything.
        EXPECT_GT(crates.size() + packs.size() + money.size(), 0u) << "a run that shows little";
    }
    FarmRun run(folder / "save.db");
    // The bot is not needed to reach the farm this time: the character chosen in the first run is
    // saved, so the choice scene is skipped.
    run.botPlays = false;
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    run.Play(FarmRun::FRAME);

    const ProduceObject& hayNow = run.On<ProduceObject>(Farm::HAY_PRODUCER);
    std::vector<glm::vec3> hayAgain = Places(hayNow.productList);
    // The hay producer makes its next bale at once when it has room.
    if (static_cast<int>(hay.size()) < hayNow.maxProduct) hayAgain.pop_back();
    EXPECT_EQ(hayAgain, hay);
    ExpectSamePlaces(Places(run.On<ProduceObject>(Farm::MILK_CRATE_PRODUCER).productList), crates);
    ExpectSamePlaces(Places(run.On<ProduceObject>(Farm::MILK_PACK_PRODUCER).productList), packs);
    ExpectSamePlaces(Places(run.On<MoneyModelManager>(Farm::MONEY_PILE).moneyList), money);
    EXPECT_EQ(run.On<MoneyManager>(Farm::WALLET).money, balance);
    // What lay on the stations, on the truck or in the farmer's hands is expected to be gone after
    // a restart, whatever it was before.
    EXPECT_TRUE(run.On<ProducePermit>(Farm::MILK_CRATE_STATION).productList.empty());
    EXPECT_TRUE(run.On<ProducePermit>(Farm::MILK_PACK_STATION).productList.empty());
    EXPECT_TRUE(run.On<TransportationManager>(Farm::TRUCK).productList.empty());
    EXPECT_EQ(run.On<PlayerCarry>(Farm::PLAYER).CarriedCount(), 0);
}

}  // namespace

TEST(ChainScenario, TheBotPlaysOnWhenTheFarmIsLoadedAgain) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    run.Play(30.0f);
    run.world->scenes().LoadScene(BuildList::FARM);
    run.Play(FarmRun::FRAME);
    const glm::vec3 start = run.world->Find(Farm::PLAYER)->transform().position();
    // The greatest distance is kept because the bot may walk back near its start by the end of the
    // 20 seconds.
    float farthest = 0.0f;
    run.Play(20.0f, [&run, &start, &farthest] {
        // The farmer is looked up again by name on each frame, so no pointer into a replaced scene
        // is kept.
        glm::vec3 at = run.world->Find(Farm::PLAYER)->transform().position();
        farthest = std::max(farthest, glm::length(at - start));
    });
    EXPECT_GT(farthest, 2.0f) << "the bot walks the new farm's farmer";
    EXPECT_NE(run.bot.task(), FarmBot::Task::None) << static_cast<int>(run.bot.task());
    std::ostringstream printed;
    run.report.Print(*run.world, printed);
    EXPECT_NE(printed.str().find("Wallet: "), std::string::npos) << printed.str();
}

namespace {

// Hires the next worker at the farm's post, as the hire dialog's ad reward does, and plays
// the frame after; the game time the report should name for that hire.
long HireAndPlay(FarmRun& run, bool loadFarmAgain = false) {
    // Looked up on each call, since loading the farm again brings a new post.
    WorkersManager* post = run.world->FindObjectOfType<WorkersManager>();
    if (!post) throw std::runtime_error("no hire post");
    post->AfterAd();
    // The load is requested before the next frame runs, so the report has to catch a hire whose
    // post is replaced right away.
    if (loadFarmAgain) run.world->scenes().LoadScene(BuildList::FARM);
    run.Play(FarmRun::FRAME);
    // The cast cuts to whole seconds, as the report prints them: 5.52 becomes 5.
    return static_cast<long>(run.world->time().time);
}

}  // namespace

TEST(ChainScenario, TheReportNamesEachHireWithItsTimeAlsoWhenTheFarmIsLoadedAgainAtOnce) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    // Switched off only now, because the bot had to choose the character to reach the farm.
    run.botPlays = false;  // nobody else hires
    run.Play(2.5f);
    const long first = HireAndPlay(run, true);
    // The pause puts the two hires more than 2 seconds apart, so their whole-second times differ
    // and cannot be mistaken for each other.
    run.Play(2.5f);
    const long second = HireAndPlay(run);
    run.Play(1.0f);

    std::ostringstream printed;
    run.report.Print(*run.world, printed);
    const std::string report = printed.str();
    EXPECT_NE(report.find("Worker 1 hired at " + std::to_string(first) + " s\n"), std::string::npos)
        << "the farm was loaded again right after the hire, with a post of its own\n"
        << report;
    EXPECT_NE(report.find("Worker 2 hired at " + std::to_string(second) + " s\n"),
              std::string::npos)
        << report;
}
