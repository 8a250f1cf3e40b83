// A farm that nobody looks at (a headless run, a simulated install) is built without what only
// the eye sees (its products without their models), and the bot's play on it is the play on
// the farm a window shows, to the line.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/feedback/CropGrowth.h"
#include "game/feedback/Oscillator.h"
#include "game/flow/FarmProgress.h"
#include "game/guidance/NextGoalPointer.h"
#include "game/view/FarmView.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

struct Played {
    std::string report;  // what the headless runner prints at the end
    bool countryside = false;
    bool cameraShown = false;   // a camera the screen would show
    std::size_t baleParts = 0;  // the parts of a hay bale's model
    std::size_t cameras = 0, oscillators = 0, cropGrowths = 0, framingViews = 0, goalPointers = 0,
                progressRows = 0;
};

Played PlayTenMinutes(Looks looks) {
    TempFolder folder("farm-looks");
    FarmRun run(folder.path() / "save.db", looks);
    run.Play(600.0f);
    Played played;
    std::ostringstream report;
    run.report.Print(*run.world, report);
    played.report = report.str();
    World& world = *run.world;
    played.countryside = world.Find("Countryside") != nullptr;
    played.cameraShown = CameraBrain::Of(world).live() != nullptr;
    if (GameObject* bale = world.Find("HayBale"))
        played.baleParts = bale->transform().children().size();
    played.cameras = world.FindObjectsOfType<VirtualCamera>().size();
    played.oscillators = world.FindObjectsOfType<Oscillator>().size();
    played.cropGrowths = world.FindObjectsOfType<CropGrowth>().size();
    played.framingViews = world.FindObjectsOfType<FarmView>().size();
    played.goalPointers = world.FindObjectsOfType<NextGoalPointer>().size();
    played.progressRows = world.FindObjectsOfType<FarmProgress>().size();
    return played;
}

TEST(UnseenFarmScenario, AFarmNobodyLooksAtLeavesOutWhatOnlyTheEyeSeesAndPlaysTheSame) {
    const Played drawn = PlayTenMinutes(Looks::Drawn);
    const Played unseen = PlayTenMinutes(Looks::Unseen);

    EXPECT_TRUE(drawn.countryside);
    EXPECT_TRUE(drawn.cameraShown);
    EXPECT_EQ(drawn.baleParts, 1u);
    EXPECT_GT(drawn.cameras, 0u);
    EXPECT_GT(drawn.oscillators, 0u);
    EXPECT_GT(drawn.cropGrowths, 0u);
    EXPECT_EQ(drawn.framingViews, 1u);
    EXPECT_EQ(drawn.goalPointers, 1u);
    EXPECT_EQ(drawn.progressRows, 1u);

    EXPECT_FALSE(unseen.countryside);
    EXPECT_FALSE(unseen.cameraShown);
    EXPECT_EQ(unseen.baleParts, 0u);
    EXPECT_EQ(unseen.cameras, 0u);
    EXPECT_EQ(unseen.oscillators, 0u);
    EXPECT_EQ(unseen.cropGrowths, 0u);
    EXPECT_EQ(unseen.framingViews, 0u);
    EXPECT_EQ(unseen.goalPointers, 0u);
    EXPECT_EQ(unseen.progressRows, 0u);

    EXPECT_NE(drawn.report.find("Level_2 completed"), std::string::npos) << drawn.report;
    EXPECT_EQ(unseen.report, drawn.report);
}

}  // namespace
