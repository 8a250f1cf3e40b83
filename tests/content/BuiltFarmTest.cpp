// The handle on the built farm that the farm scene keeps: it holds the very objects the scene
// is made of, lets go of a pay-in area once that area has opened, and a farm loaded again gets
// a handle of its own while the old one reads absent.
#include <gtest/gtest.h>

#include <string>

#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "content/FarmSceneBuilder.h"
#include "content/farm/FarmHandle.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "game/expansion/ContactedToOpen.h"
#include "game/expansion/NewAreaOpen.h"
#include "game/expansion/OfferDialog.h"
#include "game/expansion/Upgrade.h"
#include "game/expansion/WorkersManager.h"
#include "game/flow/SaveKeys.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

// Compares the farm's handle with the world it was built in. The constructor reads the default
// layout and registers the scenes, but loads none, so a test can still write to the store before
// LoadFarm builds the farm. On then finds a component by its object's name, a second way to the
// objects that the handle should hold.
class BuiltFarmTest : public ::testing::Test {
protected:
    BuiltFarmTest() {
        Log::SetConsole(false);
        LoadedFarmLayout loaded = FarmLayout::Load(FarmLayout::DefaultFile());
        // googletest's ASSERT macros cannot be used in a constructor, so a layout that fails to
        // load throws with the loader's own message, and the test is reported as failed.
        if (!loaded.layout) throw std::runtime_error(loaded.error);
        layout = *loaded.layout;
        BuildList::Register(world.scenes(), loaded);
    }
    // Loads the farm scene, runs one frame and looks the handle up in the world. The reference is
    // good only until the next load, which takes the old handle away with its scene.
    FarmHandle& LoadFarm() {
        world.scenes().LoadScene(BuildList::FARM);
        world.Step(0.02f);
        FarmHandle* handle = world.FindObjectOfType<FarmHandle>();
        if (!handle) throw std::runtime_error("the farm keeps no handle");
        return *handle;
    }
    // Gives null when no object has the name, so check the result before using it.
    template <typename T>
    T* On(const std::string& name) const {
        GameObject* object = world.Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    FarmLayout layout;
    World world;
};

TEST_F(BuiltFarmTest, TheHandleHoldsTheObjectsTheFarmIsMadeOf) {
    const BuiltFarm& farm = LoadFarm().farm;
    using FarmSceneBuilder::Numbered;
    EXPECT_EQ(farm.player.get(), world.Find(FarmSceneBuilder::PLAYER));
    EXPECT_EQ(farm.wallet.get(), On<MoneyManager>(FarmSceneBuilder::WALLET));
    EXPECT_EQ(farm.truck.get(), On<TransportationManager>(FarmSceneBuilder::TRUCK));
    EXPECT_EQ(farm.pile.get(), On<MoneyModelManager>(FarmSceneBuilder::MONEY_PILE));
    // Line i of the handle is compared with line i of the layout and with the objects numbered i,
    // so the counts must agree before the loop.
    ASSERT_EQ(farm.lines.size(), layout.lines.size());
    for (int i = 0; i < static_cast<int>(farm.lines.size()); ++i) {
        SCOPED_TRACE(i);
        const BuiltLine& line = farm.lines[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.hay.get(), On<ProduceObject>(Numbered(FarmSceneBuilder::HAY_PRODUCER, i)));
        ProducePermit* crates =
            On<ProducePermit>(Numbered(FarmSceneBuilder::MILK_CRATE_STATION, i));
        ProducePermit* packs = On<ProducePermit>(Numbered(FarmSceneBuilder::MILK_PACK_STATION, i));
        EXPECT_EQ(line.crateStation.get(), crates);
        EXPECT_EQ(line.packStation.get(), packs);
        // The producers are reached through their permits rather than by name, so a missing permit
        // has to end the test here, before it is used.
        ASSERT_TRUE(crates && packs);
        EXPECT_EQ(line.crates.get(), crates->producer());
        EXPECT_EQ(line.packs.get(), packs->producer());
        EXPECT_EQ(line.hayArea.get(), On<ContactedToOpen>(Numbered("HayArea", i)));
        EXPECT_EQ(line.crateArea.get(), On<ContactedToOpen>(Numbered("MilkCrateArea", i)));
        EXPECT_EQ(line.packArea.get(), On<ContactedToOpen>(Numbered("MilkPackArea", i)));
    }
    EXPECT_EQ(farm.fences.size(), layout.fences.size());
    EXPECT_EQ(farm.upgrades.size(), layout.upgrades.size());
    EXPECT_EQ(farm.post.get(), world.FindObjectOfType<WorkersManager>());
    // One dialog for each upgrade, in the same order, and the hiring post's last: 3 upgrades would
    // make 4 dialogs, with the post's at index 3.
    ASSERT_EQ(farm.dialogs.size(), farm.upgrades.size() + 1);
    for (std::size_t i = 0; i < farm.upgrades.size(); ++i)
        EXPECT_EQ(&farm.dialogs[i]->gameObject(), farm.upgrades[i]->window.get()) << i;
    EXPECT_EQ(&farm.dialogs.back()->gameObject(), farm.post->window.get());
    EXPECT_EQ(farm.AreasLeft(), world.FindObjectsOfType<PayInArea>())
        << "every pay-in area of the scene, in the order they were built";
}

TEST_F(BuiltFarmTest, AnOpenedAreaReadsAbsentAndLeavesTheAreasLeft) {
    ASSERT_FALSE(layout.fences.empty());
    ASSERT_EQ(layout.lines[0].hayProducer.payIn.id, SaveKeys::START)
        << "the first area opens at start";
    // Each line has three areas, for hay, crates and packs, and each fence has one: 2 lines and 3
    // fences would make 9.
    const std::size_t allAreas = 3 * layout.lines.size() + layout.fences.size();
    // The milk-crate area and the first fence were opened in an earlier session.
    const std::string& crateArea = layout.lines[0].milkCrateStation.station.payIn.id;
    const std::string& fence = layout.fences[0].payIn.id;
    // An opened area is stored with its id as both key and value. This must be written before
    // LoadFarm, so that the farm finds it on loading.
    world.store().SetString(crateArea, crateArea);
    world.store().SetString(fence, fence);
    const BuiltFarm& farm = LoadFarm().farm;
    world.Step(0.02f);

    // This area was not put in the store above: it goes because its id is SaveKeys::START, the one
    // that opens at start.
    EXPECT_FALSE(farm.lines[0].hayArea);
    EXPECT_FALSE(farm.lines[0].crateArea) << "the opened area removed itself";
    EXPECT_FALSE(farm.fences[0]) << "the opened fence went";
    EXPECT_TRUE(farm.lines[0].packArea);
    // The three gone are the first line's hay and crate areas and the first fence, so 9 areas
    // would leave 6.
    EXPECT_EQ(farm.AreasLeft().size(), allAreas - 3);
    EXPECT_EQ(farm.AreasLeft(), world.FindObjectsOfType<PayInArea>());
}

TEST_F(BuiltFarmTest, AFarmLoadedAgainHasAHandleOfItsOwn) {
    // A Ref can be asked whether its object still exists. The plain reference from LoadFarm would
    // dangle after the second load.
    Ref<FarmHandle> first(LoadFarm());
    Ref<GameObject> firstPlayer = first->farm.player;
    const BuiltFarm& again = LoadFarm().farm;
    EXPECT_FALSE(first) << "the old farm's handle went with its scene";
    EXPECT_FALSE(firstPlayer);
    // Stops here if the new farm has no player, since two nulls would pass the comparison below.
    ASSERT_TRUE(again.player);
    EXPECT_EQ(again.player.get(), world.Find(FarmSceneBuilder::PLAYER));
}

}  // namespace
