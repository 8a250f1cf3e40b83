// Whole runs on the shipped farm with the bot at the pointer: the first-run tour and arrow
// along the first chain, the first paid area completing a level, a restart with the opened
// areas open at once, a hire once its three areas are open, and an upgrade at each station.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "game/guidance/GuideArrow.h"
#include "game/guidance/TutorialCams.h"
#include "game/player/PlayerCarry.h"
#include "game/player/PlayerMove.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "services/OutsideServicesSystem.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

using Orvane::SDK::OutsideServicesSystem;

// The analytics progression events ("Start" or "Complete", level name) the run has sent.
std::vector<std::pair<std::string, std::string>> Progression(World& world) {
    std::vector<std::pair<std::string, std::string>> events;
    for (const auto& entry : OutsideServicesSystem::Of(world).sandbox().journal().Find(
             "productAnalytics", "AddProgressionEvent"))
        events.emplace_back(entry.args[0].get<std::string>(), entry.args[1].get<std::string>());
    return events;
}

bool Sent(World& world, const std::string& status, const std::string& level) {
    auto events = Progression(world);
    return std::find(events.begin(), events.end(), std::pair{status, level}) != events.end();
}

// The text of a label that stands in the farm under the named object.
std::string LabelOf(World& world, const char* object, const char* label) {
    for (Transform* child : world.Find(object)->transform().children())
        if (child->gameObject().name == label)
            return child->gameObject().GetComponent<Text>()->text;
    return "(no label)";
}

// The index of the shown camera in the tour's list, or -1.
int ShownView(World& world) {
    VirtualCamera* live = CameraBrain::Of(world).live();
    if (!live) return -1;
    const std::string& name = live->gameObject().name;
    return name.rfind("TourCam", 0) == 0 ? std::stoi(name.substr(7)) : -1;
}

// The first time each value appeared, in order.
std::vector<int> FirstSeen(const std::vector<int>& values) {
    std::vector<int> seen;
    for (int value : values)
        if (std::find(seen.begin(), seen.end(), value) == seen.end()) seen.push_back(value);
    return seen;
}

TEST(WholeFarmScenario, AFreshInstallTakesTheTourAlongTheFirstChainAndEndsIt) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&run] { return run.InFarm(); }, 20.0f));
    World& world = *run.world;
    const double start = world.time().time;
    EXPECT_TRUE(Sent(world, "Start", "Level_1"));

    // The opening: frozen for 5.1 s, the opening view from 0.5 s to 3.0 s.
    std::map<int, bool> frozenAt;  // by tenth of a second since the farm began
    std::map<int, int> viewAt;
    std::vector<int> views, arrows;
    double lastPackView = -1.0;
    run.PlayUntil(
        [&] {
            const int tenth = static_cast<int>(std::lround((world.time().time - start) * 10.0));
            if (auto* move = world.Find(FarmSceneBuilder::PLAYER)->GetComponent<PlayerMove>())
                frozenAt.emplace(tenth, !move->isEnable);
            int view = ShownView(world);
            viewAt.emplace(tenth, view);
            if (views.empty() || views.back() != view) {
                views.push_back(view);
                if (view == 7) lastPackView = world.time().time;
            }
            if (auto* arrow = world.FindObjectOfType<GuideArrow>())
                if (arrows.empty() || arrows.back() != arrow->_index)
                    arrows.push_back(arrow->_index);
            return world.store().HasKey(SaveKeys::TUTORIAL);
        },
        600.0f);
    for (int tenth : {1, 10, 30, 50}) EXPECT_TRUE(frozenAt[tenth]) << "at " << tenth / 10.0 << " s";
    EXPECT_FALSE(frozenAt[53]) << "free again after 5.1 s";
    EXPECT_EQ(viewAt[3], 0);
    for (int tenth : {6, 15, 29}) EXPECT_EQ(viewAt[tenth], 1) << "at " << tenth / 10.0 << " s";
    EXPECT_EQ(viewAt[31], 0);

    // Every view and arrow target along the chain, each first shown in the chain's order.
    std::vector<int> tourViews;
    for (int view : FirstSeen(views))
        if (view > 0) tourViews.push_back(view);
    EXPECT_EQ(tourViews, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(FirstSeen(arrows), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // The tour and the arrow end 4.6 s after the first pack delivery, with "Tutorial" saved.
    ASSERT_TRUE(world.store().HasKey(SaveKeys::TUTORIAL));
    ASSERT_GT(lastPackView, 0.0);
    EXPECT_NEAR(world.time().time - lastPackView, 4.6, 0.05);
    run.Play(FarmRun::FRAME);
    EXPECT_EQ(world.FindObjectOfType<TutorialCams>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<GuideArrow>(), nullptr);

    // The first paid area completed Level_1 with its value report (its figures ride on the
    // completion events) and started Level_2.
    bool valueReport = false;
    for (const auto& entry : OutsideServicesSystem::Of(world).sandbox().journal().Find(
             "productAnalytics", "AddProgressionEvent"))
        valueReport = valueReport || (entry.args[0] == "Complete" && entry.args[1] == "Level_1" &&
                                      entry.args.size() > 2 && entry.args[2] == "completion_time");
    EXPECT_TRUE(valueReport);
    EXPECT_FALSE(OutsideServicesSystem::Of(world)
                     .sandbox()
                     .journal()
                     .Find("attribution", "TrackEvent")
                     .empty());
    EXPECT_TRUE(Sent(world, "Start", "Level_2"));
    EXPECT_GE(world.store().GetInt(SaveKeys::FAKE_LEVEL), 2);
}

TEST(WholeFarmScenario, ARestartOpensTheOpenedAreasAtOnceWithoutALevelEvent) {
    TempFolder folder;
    int level = 0;
    {
        FarmRun run(folder / "save.db");
        ASSERT_TRUE(run.PlayUntil(
            [&run] { return run.world->store().GetInt(SaveKeys::FAKE_LEVEL) >= 3; }, 300.0f));
        level = run.world->store().GetInt(SaveKeys::FAKE_LEVEL);
    }
    FarmRun again(folder / "save.db");
    again.botPlays = false;
    ASSERT_TRUE(again.PlayUntil([&again] { return again.InFarm(); }, 20.0f));
    again.Play(FarmRun::FRAME);
    World& world = *again.world;
    EXPECT_TRUE(again.On<ProducePermit>(FarmSceneBuilder::MILK_CRATE_STATION).isActiveAndEnabled());
    EXPECT_TRUE(again.On<ProducePermit>(FarmSceneBuilder::MILK_PACK_STATION).isActiveAndEnabled());
    EXPECT_EQ(world.Find("MilkCrateArea")->GetComponent<ContactedToOpen>(), nullptr);
    EXPECT_EQ(Progression(world), (std::vector<std::pair<std::string, std::string>>{
                                      {"Start", LevelManager::LevelName(level)}}))
        << "the saved level started again, nothing completed";
    EXPECT_EQ(world.store().GetInt(SaveKeys::FAKE_LEVEL), level);
}

TEST(WholeFarmScenario, AWorkerIsHiredOnceItsThreeAreasAreOpenAndThenCarries) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    World& world = *run.world;
    ASSERT_TRUE(run.PlayUntil([&] { return world.store().GetInt(SaveKeys::WORKER) >= 1; }, 600.0f));
    for (const char* area : {"HayArea", "MilkCrateArea", "MilkPackArea"})
        EXPECT_EQ(world.Find(area)->GetComponent<ContactedToOpen>(), nullptr) << area;
    GameObject* worker = world.Find("Worker0");
    ASSERT_NE(worker, nullptr);
    EXPECT_NE(world.Find("Worker0Route"), nullptr);
    EXPECT_EQ(world.Find("Worker1"), nullptr) << "the next one waits for its own areas";

    glm::vec3 hiredAt = worker->transform().position();
    int mostCarried = 0;
    run.Play(60.0f, [&] {
        mostCarried = std::max(mostCarried, worker->GetComponent<PlayerCarry>()->CarriedCount());
    });
    EXPECT_GT(glm::length(worker->transform().position() - hiredAt), 1.0f) << "it walks";
    EXPECT_GT(mostCarried, 0) << "and carries";
}

TEST(WholeFarmScenario, EachUpgradeStationRaisesItsLevelForAWatchedAd) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    World& world = *run.world;
    ASSERT_TRUE(run.PlayUntil(
        [&] {
            return world.store().GetInt(SaveKeys::HAY_LEVEL) >= 2 &&
                   world.store().GetInt(SaveKeys::INCREASE_LEVEL) >= 2;
        },
        900.0f));
    const int hay = world.store().GetInt(SaveKeys::HAY_LEVEL);
    const int money = world.store().GetInt(SaveKeys::INCREASE_LEVEL);
    EXPECT_EQ(LabelOf(world, "HayUpgrade", "Level"), "Level " + std::to_string(hay));
    EXPECT_EQ(LabelOf(world, "MoneyUpgrade", "Level"), "Level " + std::to_string(money));
    EXPECT_NEAR(world.store().GetFloat(SaveKeys::HAY_SPEED), 1.0f - 0.1f * (hay - 1), 1e-4f);
    EXPECT_EQ(world.store().GetInt(SaveKeys::PACK_PRICE), money);
    EXPECT_EQ(run.On<ProduceObject>(FarmSceneBuilder::HAY_PRODUCER).timeToSpawn[0],
              world.store().GetFloat(SaveKeys::HAY_SPEED));
}

}  // namespace
