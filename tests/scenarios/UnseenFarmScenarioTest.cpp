// A farm that nobody looks at (a headless run, a simulated install) is built without what only
// the eye sees (its products without their models, no confetti or flying bills, hand-offs
// without their arcs), and the bot's play on it is the play on the farm a window shows, to the
// line and to where every product lands.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/CropGrowth.h"
#include "game/feedback/Oscillator.h"
#include "game/flow/FarmProgress.h"
#include "game/guidance/NextGoalPointer.h"
#include "game/player/PlayerCarry.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"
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
    int framesWithConfetti = 0, framesWithBills = 0;
    int carriers = 0, carriersWithArcs = 0;
};

// Where the products that every station, pile and carrier holds stand, in the world.
std::vector<glm::vec3> ProductPlaces(World& world) {
    std::vector<glm::vec3> places;
    auto add = [&places](const std::vector<Ref<GameObject>>& held) {
        for (const Ref<GameObject>& product : held)
            if (const GameObject* item = product.get())
                places.push_back(item->transform().position());
    };
    for (const ProduceObject* producer : world.FindObjectsOfType<ProduceObject>())
        add(producer->productList);
    for (const ProducePermit* station : world.FindObjectsOfType<ProducePermit>())
        add(station->productList);
    for (const TransportationManager* truck : world.FindObjectsOfType<TransportationManager>())
        add(truck->productList);
    for (const MoneyModelManager* pile : world.FindObjectsOfType<MoneyModelManager>())
        add(pile->moneyList);
    for (const PlayerCarry* carrier : world.FindObjectsOfType<PlayerCarry>()) {
        add(carrier->hayProductList);
        add(carrier->milkCrateList);
        add(carrier->milkPackList);
    }
    return places;
}

Played PlayTenMinutes(Looks looks) {
    TempFolder folder("farm-looks");
    FarmRun run(folder.path() / "save.db", looks);
    Played played;
    run.Play(600.0f, [&] {
        if (run.world->Find("Confetti")) ++played.framesWithConfetti;
        if (run.world->Find("Bill")) ++played.framesWithBills;
    });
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
    for (const PlayerCarry* carrier : world.FindObjectsOfType<PlayerCarry>()) {
        ++played.carriers;
        if (carrier->flightsSeen) ++played.carriersWithArcs;
    }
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
    EXPECT_GT(drawn.framesWithConfetti, 0);
    EXPECT_GT(drawn.framesWithBills, 0);
    EXPECT_EQ(drawn.carriersWithArcs, drawn.carriers);

    EXPECT_FALSE(unseen.countryside);
    EXPECT_FALSE(unseen.cameraShown);
    EXPECT_EQ(unseen.baleParts, 0u);
    EXPECT_EQ(unseen.cameras, 0u);
    EXPECT_EQ(unseen.oscillators, 0u);
    EXPECT_EQ(unseen.cropGrowths, 0u);
    EXPECT_EQ(unseen.framingViews, 0u);
    EXPECT_EQ(unseen.goalPointers, 0u);
    EXPECT_EQ(unseen.progressRows, 0u);
    EXPECT_EQ(unseen.framesWithConfetti, 0);
    EXPECT_EQ(unseen.framesWithBills, 0);
    EXPECT_EQ(unseen.carriers, drawn.carriers);
    EXPECT_EQ(unseen.carriersWithArcs, 0);

    EXPECT_NE(drawn.report.find("Level_2 completed"), std::string::npos) << drawn.report;
    EXPECT_EQ(unseen.report, drawn.report);
}

TEST(UnseenFarmScenario, EveryHandOffOnAFarmNobodyLooksAtLandsWhereItWould) {
    // Every half second that no hand-off is on its way on the unseen farm (which runs no other
    // tweens), every product held stands where it does on the drawn farm at that moment.
    TempFolder folder("farm-landings");
    std::map<long, std::vector<glm::vec3>> landed;  // by frame
    {
        FarmRun unseen(folder.path() / "unseen.db", Looks::Unseen);
        long frame = 0;
        unseen.Play(600.0f, [&] {
            World& world = *unseen.world;
            if (++frame % 25 == 0 && Tweens::Of(world).runningCount() == 0)
                landed[frame] = ProductPlaces(world);
        });
    }
    FarmRun drawn(folder.path() / "drawn.db", Looks::Drawn);
    long frame = 0;
    std::size_t products = 0;
    drawn.Play(600.0f, [&] {
        auto seen = landed.find(++frame);
        if (seen == landed.end()) return;
        EXPECT_EQ(ProductPlaces(*drawn.world), seen->second) << "at " << frame << " frames";
        products += seen->second.size();
    });
    EXPECT_GT(landed.size(), 100u);
    EXPECT_GT(products, 2000u);
}

}  // namespace
