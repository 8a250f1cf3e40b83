// The level counter's reports: the saved level started at every start, and each completion
// reported once, with the value report for the first ten levels and the plain events after
// them, or without a value collector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SaveKeys.h"
#include "services/AdjustLtvCollector.h"
#include "services/OutsideServicesSystem.h"

namespace {

using Orvane::SDK::OutsideServicesSystem;

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() { Log::SetConsole(false); }

    LevelManager& Make(bool withCollector) {
        LevelManager* made = nullptr;
        world.Build([&] {
            if (withCollector) world.CreateObject("Collector").AddComponent<AdjustLtvCollector>();
            made = &world.CreateObject("Levels").AddComponent<LevelManager>();
        });
        world.Step(0.02f);
        return *made;
    }
    // Each progression event as its status, level and (for a value report) its field.
    std::vector<std::string> Progression() {
        std::vector<std::string> events;
        for (const auto& entry : OutsideServicesSystem::Of(world).sandbox().journal().Find(
                 "productAnalytics", "AddProgressionEvent")) {
            std::string event =
                entry.args[0].get<std::string>() + " " + entry.args[1].get<std::string>();
            if (entry.args.size() > 2) event += " " + entry.args[2].get<std::string>();
            events.push_back(event);
        }
        return events;
    }

    World world;
};

TEST_F(LevelManagerTest, TheTenthLevelHasItsValueReportAndTheEleventhThePlainEvents) {
    world.store().SetInt(SaveKeys::FAKE_LEVEL, 10);
    LevelManager& levels = Make(true);
    EXPECT_EQ(Progression(), std::vector<std::string>{"Start Level_10"});

    levels.CompletedLevel();
    std::vector<std::string> events = Progression();
    ASSERT_GE(events.size(), 3u);
    // Reported once: every completion event between the starts is a field of the value report.
    for (std::size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i].rfind("Complete Level_10 ", 0), 0u)
            << "the value report: " << events[i];
    EXPECT_EQ(events.back(), "Start Level_11");
    EXPECT_EQ(world.store().GetInt(SaveKeys::FAKE_LEVEL), 11);

    levels.CompletedLevel();
    events = Progression();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "Complete Level_11") << "plain, without a value";
    EXPECT_EQ(events.back(), "Start Level_12");
}

TEST_F(LevelManagerTest, WithoutACollectorALevelIsStillReportedWithAWarning) {
    Log::Capture capture;
    LevelManager& levels = Make(false);
    levels.CompletedLevel();
    EXPECT_EQ(Progression(),
              (std::vector<std::string>{"Start Level_1", "Complete Level_1", "Start Level_2"}));
    EXPECT_EQ(capture.Matching("No lifetime-value collector").size(), 1u);
    EXPECT_EQ(world.store().GetInt(SaveKeys::FAKE_LEVEL), 2);
}

}  // namespace
