// The shipped farm as the build list makes it, held against its layout file (as shipped, and
// with every checked value nudged): every station,
// the player and the wallet carry the values the file gives, the farmers and the sound player
// are wired, and the character choice has one button per character model. The objects are found
// by name, so the farm may grow around them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "content/FarmSceneBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Button.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/SaveKeys.h"
#include "game/player/FarmerAnimation.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCarry.h"
#include "game/player/PlayerMove.h"
#include "game/production/MoneyManager.h"
#include "game/production/MoneyModelManager.h"
#include "game/production/ProduceObject.h"
#include "game/production/ProducePermit.h"
#include "game/production/TransportationManager.h"

namespace {

// The values the tests check, each moved off the shipped one by a step: a value the builder
// forgets to copy cannot then pass for one it copied because the two happen to be equal (the
// shipped input stations take one item a second, which is also the class's own default).
const struct {
    // A JSON pointer into the layout file. It must name a number or a list of numbers that the
    // file already has: on a wrong path the lookup in Nudged yields null, and reading a number
    // from that throws.
    const char* pointer;
    double step;  // added to the number, or to each number of the list
} NUDGES[] = {
    {"/startMoney", 7},
    {"/lines/0/hayProducer/maxProduct", 1},
    {"/lines/0/hayProducer/yPos", 0.05},
    {"/lines/0/hayProducer/timeToSpawn", 0.25},
    {"/lines/0/milkCrateStation/destroyTime", 0.25},
    {"/lines/0/milkCrateStation/max", 1},
    {"/lines/0/milkCrateStation/yPos", 0.05},
    {"/lines/0/milkCrateStation/producer/maxProduct", 1},
    {"/lines/0/milkPackStation/destroyTime", 0.5},
    {"/lines/0/milkPackStation/max", 2},
    {"/lines/0/milkPackStation/producer/yPos", 0.05},
    {"/truck/max", 1},
    {"/truck/yPos", 0.05},
    {"/truck/moneyPile/yPos", 0.05},
    {"/player/mSpeed", 0.5},
    {"/player/minimumJoystick", 0.05},
    {"/player/characters", 1},
    {"/player/yPos", 0.05},
    {"/player/maximumProducts", 1},
    {"/player/milkPackScale", 0.1},
};

// Works on its own copy and hands it back, so the caller moves its document in and takes the
// result.
nlohmann::json Nudged(nlohmann::json document) {
    for (const auto& nudge : NUDGES) {
        nlohmann::json& value = document[nlohmann::json::json_pointer(nudge.pointer)];
        auto step = [&nudge](nlohmann::json& number) {
            // An integer stays an integer, with the step cast to int, so 100 with step 7 becomes
            // 107; other numbers take the step as a double, so 0.5 with step 0.25 becomes 0.75.
            if (number.is_number_integer())
                number = number.get<int>() + static_cast<int>(nudge.step);
            else
                number = number.get<double>() + nudge.step;
        };
        // Each element gets the same step, so a builder that copies only the first entry of a list
        // is caught too.
        if (value.is_array())
            for (nlohmann::json& element : value) step(element);
        else
            step(value);
    }
    return document;
}

// The shipped file as it is, or nudged.
class ShippedFarmTest : public ::testing::TestWithParam<bool> {
protected:
    // Runs before each test body. Failures throw instead of using ASSERT, which cannot be used in
    // a constructor; GoogleTest reports the exception as a failed test.
    ShippedFarmTest() {
        Log::SetConsole(false);
        std::ifstream in(FarmLayout::DefaultFile());
        nlohmann::json document = nlohmann::json::parse(in);
        if (GetParam()) document = Nudged(std::move(document));
        // The document is turned back into text so that the nudged values take the same way
        // through the parser as the shipped ones.
        LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
        if (!loaded.layout) throw std::runtime_error(loaded.error);
        // The expected values and the registered scenes come from one parse, so a difference found
        // by a test arises after parsing.
        layout = *loaded.layout;
        BuildList::Register(world.scenes(), loaded);
    }
    // Call this before On. The checks see the scene as it stands after one step of 0.02 seconds.
    void Open(int scene) {
        world.scenes().LoadScene(scene);
        world.Step(0.02f);
    }
    // Throws when the object or component is missing, so it can return a reference and a test
    // needs no null check. The exception's text names what was looked up.
    template <typename T>
    T& On(const char* name) {
        GameObject* object = world.Find(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error(std::string("nothing of that kind on ") + name);
        return *component;
    }
    // The slots of a grid whose first layer is not yet full: its configured places.
    static void ExpectSlots(const std::vector<glm::vec3>& built, const FarmLayout::Grid& grid,
                            glm::vec3 offset) {
        // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_EQ(built.size(), grid.pos.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            EXPECT_FLOAT_EQ(built[i].x, grid.pos[i].x + offset.x) << i;
            EXPECT_FLOAT_EQ(built[i].z, grid.pos[i].z + offset.z) << i;
        }
    }
    static void ExpectProducer(const ProduceObject& built, const FarmLayout::Producer& producer,
                               const char* name) {
        EXPECT_EQ(built.producerName, name);
        EXPECT_EQ(built.maxProduct, producer.maxProduct);
        EXPECT_FLOAT_EQ(built.yPos, producer.grid.yPos);
        EXPECT_EQ(built.idForSave, producer.idForSave);
        ExpectSlots(built.pos, producer.grid, producer.area.position);
        // At least one child for each slot; further children are allowed.
        EXPECT_GE(built.posParent->transform().childCount(), static_cast<int>(built.pos.size()));
    }
    static void ExpectStation(ProducePermit& built, const FarmLayout::InputStation& station,
                              const char* name) {
        EXPECT_EQ(built.permitName, name);
        EXPECT_EQ(built.max, station.max);
        EXPECT_FLOAT_EQ(built.destroyTime, station.destroyTime);
        EXPECT_FLOAT_EQ(built.yPos, station.grid.yPos);
        ExpectSlots(built.pos, station.grid, glm::vec3(0.0f));
        // The producer is checked for null before it is dereferenced, and it must bear the same
        // name as its station.
        ProduceObject* producer = built.producer();
        ASSERT_NE(producer, nullptr) << "the station's first child makes its products";
        ExpectProducer(*producer, station.producer, name);
    }

    FarmLayout layout;
    World world;
};

TEST_P(ShippedFarmTest, TheChainStandsAsTheLayoutFileSays) {
    Open(BuildList::FARM);
    // Names the file in failure messages. In the nudged run the expected values are the file's
    // plus the steps in NUDGES.
    SCOPED_TRACE(FarmLayout::DefaultFile().string());
    {
        // The braces end each trace with its part, so a failure names only the station it belongs
        // to.
        SCOPED_TRACE("hay producer");
        ProduceObject& hay = On<ProduceObject>(FarmSceneBuilder::HAY_PRODUCER);
        ExpectProducer(hay, layout.lines[0].hayProducer.producer, "HayProducer");
        // The producer holds a list of times where the layout has one number, so the list must not
        // be empty before its first entry is read.
        ASSERT_FALSE(hay.timeToSpawn.empty());
        EXPECT_FLOAT_EQ(hay.timeToSpawn[0], layout.lines[0].hayProducer.timeToSpawn);
        ASSERT_TRUE(hay.farmerAnim) << "the hay farmer";
        ASSERT_TRUE(hay.farmerAnim->anim);
        EXPECT_EQ(hay.farmerAnim->anim->GetInteger("AS"), 1) << "at work on the first bale";
    }
    {
        SCOPED_TRACE("milk-crate station");
        ProducePermit& crates = On<ProducePermit>(FarmSceneBuilder::MILK_CRATE_STATION);
        ExpectStation(crates, layout.lines[0].milkCrateStation.station, "MilkCrateProducer");
        ASSERT_TRUE(crates.farmerAnim);
        EXPECT_NE(crates.farmerAnim->GetComponent<FarmerAnimation>(), nullptr);
    }
    {
        SCOPED_TRACE("milk-pack station");
        ExpectStation(On<ProducePermit>(FarmSceneBuilder::MILK_PACK_STATION),
                      layout.lines[0].milkPackStation, "MilkPackProducer");
    }
    {
        SCOPED_TRACE("truck");
        TransportationManager& truck = On<TransportationManager>(FarmSceneBuilder::TRUCK);
        EXPECT_EQ(truck.max, layout.truck.max);
        EXPECT_FLOAT_EQ(truck.yPos, layout.truck.grid.yPos);
        ExpectSlots(truck.pos, layout.truck.grid, glm::vec3(0.0f));
        EXPECT_TRUE(truck.anim);
        ASSERT_TRUE(truck.money);
        const MoneyModelManager& pile = *truck.money;
        // Compares addresses: the truck must point at the very pile in the scene, not at another
        // one with equal values.
        EXPECT_EQ(&pile, &On<MoneyModelManager>(FarmSceneBuilder::MONEY_PILE));
        EXPECT_EQ(pile.moneyID, layout.truck.moneyPile.moneyID);
        EXPECT_FLOAT_EQ(pile.yPos, layout.truck.moneyPile.grid.yPos);
        ExpectSlots(pile.pos, layout.truck.moneyPile.grid, glm::vec3(0.0f));
    }
    EXPECT_EQ(On<MoneyManager>(FarmSceneBuilder::WALLET).startMoney, layout.startMoney);
}

TEST_P(ShippedFarmTest, ThePlayerCarriesAndWalksAsTheLayoutFileSays) {
    Open(BuildList::FARM);
    const FarmLayout::Player& player = layout.player;
    PlayerCarry& carry = On<PlayerCarry>(FarmSceneBuilder::PLAYER);
    EXPECT_FALSE(carry.isWorker);
    EXPECT_EQ(carry.gameObject().tag, "Player");
    // The carry settings are held per product kind, so each kind is compared at its own index.
    for (ProducerKind kind : PRODUCER_KINDS) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_FLOAT_EQ(carry.yPos[kind], player.yPos[kind]);
        EXPECT_EQ(carry.pos[kind], player.pos[kind]);
        EXPECT_EQ(carry.maximumProducts[kind], player.maximumProducts[kind]);
        EXPECT_TRUE(carry.posParents[kind]);
    }
    EXPECT_EQ(carry.milkPackScale, player.milkPackScale);
    ASSERT_TRUE(carry.sound);
    const SoundControl& sound = *carry.sound;
    EXPECT_TRUE(sound._audio);
    // The table refers to the clips in place. Checking the name against the member catches two
    // clips wired the wrong way round, and the length catches an empty one.
    const struct {
        const AudioClip& clip;
        const char* name;
    } clips[] = {{sound.open, "open"},
                 {sound.collect, "collect"},
                 {sound.send, "send"},
                 {sound.moneyCollect, "moneyCollect"}};
    for (const auto& c : clips) {
        EXPECT_EQ(c.clip.name, c.name);
        EXPECT_GT(c.clip.length, 0.0f) << c.name;
    }

    PlayerAnimation& animation = On<PlayerAnimation>(FarmSceneBuilder::PLAYER);
    EXPECT_EQ(static_cast<int>(animation.characters.size()), player.characters);
    EXPECT_EQ(animation.charSelect, player.charSelect);
    PlayerMove& move = On<PlayerMove>(FarmSceneBuilder::PLAYER);
    EXPECT_FLOAT_EQ(move.mSpeed, player.mSpeed);
    EXPECT_FLOAT_EQ(move.minimumJoystick, player.minimumJoystick);
}

TEST_P(ShippedFarmTest, TheCharacterChoiceHasOneButtonPerModelPassingItsIndex) {
    Open(BuildList::CHARACTER_CHOICE);
    // With no characters the loop below would check nothing and pass.
    ASSERT_GE(layout.player.characters, 1);
    for (int i = 0; i < layout.player.characters; ++i) {
        SCOPED_TRACE(i);
        On<Button>(("Character" + std::to_string(i)).c_str()).Click();
        // The default of -1 matches no index, so a click that saves nothing fails even for button
        // 0.
        EXPECT_EQ(world.store().GetInt(SaveKeys::CHARACTER, -1), i);
    }
    // Buttons count from 0: with 3 characters, Character0 to Character2 exist and Character3 must
    // not. The nudged run expects one more button.
    EXPECT_EQ(world.Find(("Character" + std::to_string(layout.player.characters)).c_str()), nullptr)
        << "no button for a model the player does not have";
}

// Runs each test twice, with false for the shipped file and true for the nudged one; the lambda
// gives the readable suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Layouts, ShippedFarmTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Nudged" : "Shipped"; });

}  // namespace
