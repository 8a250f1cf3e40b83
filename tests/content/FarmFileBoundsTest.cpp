// Farm files with numbers of a wrong magnitude, as a tester who wants to break the game writes
// them: each is refused with the field named, before anything is built; a farm at every bound
// builds and plays without an error line; a file that never ends is refused by its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/Navigation.h"
#include "tests/support/TempFolder.h"

namespace {

// Reads the default farm file anew on every call, so a test can change its document without
// touching the file or another case's copy.
nlohmann::json Shipped() {
    std::ifstream in(FarmLayout::DefaultFile());
    return nlohmann::json::parse(in);
}

// One more than the largest signed 32-bit number, held as a double.
constexpr double TWO_31 = 2147483648.0;
// One more than the largest signed 64-bit number. It is unsigned, so the JSON value keeps it as a
// whole number.
constexpr unsigned long long TWO_63 = 9223372036854775808ULL;

// Each case spoils one field of a fresh copy, so the refusal can only come from that field. The
// limits follow from the ground: half of 48 plus 10 m gives 34 either side of 0 in x, and half of
// 46 plus 10 m gives 33 either side of -8 in z, hence -41 to 25. Changing the shipped ground
// changes the numbers in these messages.
TEST(FarmFileBounds, EveryNumberOfAWrongMagnitudeIsRefusedNamingItsField) {
    // The shipped ground is 48 x 46 m round (0, 0, -8): things stand from -34 to 34 in x and
    // from -41 to 25 in z, within 10 m of it.
    const struct {
        // A JSON pointer, counting from 0: "/fences/0/size/0" is the field that the message calls
        // fences[0].size[0].
        const char* pointer;
        // Keeps the kind of number it is given, so the cases cover doubles as well as signed and
        // unsigned whole numbers. A braced list of numbers becomes an array.
        nlohmann::json value;
        // Only the beginning of the message is needed, since it is searched for and not compared
        // whole.
        const char* message;
    } cases[] = {
        {"/ground/size/0", TWO_31, "ground.size[0] must be at most 200"},
        {"/ground/size", {1e6, 1e6}, "ground.size[0] must be at most 200"},
        {"/ground/position/2", -TWO_31, "ground.position[2] must be from -1000 to 1000"},
        {"/fences/0/size/0", TWO_31, "fences[0].size[0] must be at most 48"},
        {"/fences/0/size/0", TWO_63, "fences[0].size[0] must be at most 48"},
        {"/fences/2/size/1", 1e6, "fences[2].size[1] must be at most 46"},
        {"/fences/1/position/0", 1e6, "fences[1].position[0] must be from -34 to 34"},
        {"/lines/0/hayProducer/position/0", TWO_31,
         "lines[0].hayProducer.position[0] must be from -34 to 34, on the farm's ground or within "
         "10 m"},
        {"/lines/0/milkCrateStation/payIn/position/2", TWO_31,
         "lines[0].milkCrateStation.payIn.position[2] must be from -41 to 25"},
        {"/lines/0/milkPackStation/producer/position/1", 1e9,
         "lines[0].milkPackStation.producer.position[1] must be from -20 to 20"},
        {"/truck/trigger/0", TWO_31, "truck.trigger[0] must be at most 48"},
        {"/truck/moneyPile/trigger/1", 1e6, "truck.moneyPile.trigger[1] must be at most 46"},
        {"/upgrades/0/trigger/1", TWO_31, "upgrades[0].trigger[1] must be at most 46"},
        {"/hiringPost/position/0", -TWO_31, "hiringPost.position[0] must be from -34 to 34"},
        {"/hiringPost/workers/0/route/0",
         {1e5, 0, 1e5},
         "hiringPost.workers[0].route[0][0] must be from -34 to 34"},
        {"/hiringPost/workers/0/speed", 1e6, "hiringPost.workers[0].speed must be at most 50"},
        {"/hiringPost/workers/0/dwell/1", 1e9,
         "hiringPost.workers[0].dwell[1] must be at most 3600"},
        {"/lines/0/hayProducer/farmer/0", -TWO_31,
         "lines[0].hayProducer.farmer[0] must be from -34 to 34"},
        {"/props/0/position/1", 1e9, "props[0].position[1] must be from -20 to 20"},
        {"/player/position/2", TWO_31, "player.position[2] must be from -41 to 25"},
        {"/player/maximumProducts/0", 2147483647,
         "player.maximumProducts[0] must be at most 100, the most the game can hold"},
        {"/player/maximumProducts/2", TWO_63, "player.maximumProducts[2] must be at most 100"},
        {"/player/mSpeed", 1e30, "player.mSpeed must be at most 50"},
        {"/player/radius", 100, "player.radius must be at most 2"},
        {"/player/pos/0/1", 1e9, "player.pos[0][1] must be from -10 to 10, within 10 m of its"},
        {"/player/yPos/1", 1e9, "player.yPos[1] must be at most 5"},
        {"/player/charSelect", TWO_63, "player.charSelect must be at most 8"},
        {"/player/milkPackScale",
         {1e9, 1, 1},
         "player.milkPackScale must hold 3 numbers of at most 5"},
        {"/products/hayBale/size",
         {1e30, 1, 1},
         "products.hayBale.size must hold 3 numbers of at most 5"},
        {"/lines/0/hayProducer/pos/0/0", 1e9,
         "lines[0].hayProducer.pos[0][0] must be from -10 to 10"},
        {"/truck/yPos", 1e9, "truck.yPos must be at most 5"},
        {"/lines/0/hayProducer/maxProduct", TWO_63,
         "lines[0].hayProducer.maxProduct must be at most 100000"},
        {"/lines/0/hayProducer/timeToSpawn", 1e-30,
         "lines[0].hayProducer.timeToSpawn must be at least 0.01"},
        {"/lines/0/milkCrateStation/destroyTime", 1e9,
         "lines[0].milkCrateStation.destroyTime must be at most 3600"},
        {"/startMoney", 2147483647, "startMoney must be at most 1000000000"},
        {"/lines/0/milkPackStation/payIn/price", 1000000000000LL,
         "lines[0].milkPackStation.payIn.price must be at most 1000000000"},
    };
    for (const auto& c : cases) {
        nlohmann::json document = Shipped();
        // The path must name a field that the shipped farm has: for a missing one this would add a
        // value instead of replacing it.
        document[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // Parse takes text, so the document is written out again. The second argument is the name
        // that opens the error message.
        LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
        EXPECT_FALSE(loaded.layout) << c.pointer;
        EXPECT_NE(loaded.error.find(std::string("farm.json: ") + c.message), std::string::npos)
            << c.pointer << ": " << loaded.error;
    }
}

TEST(FarmFileBounds, AFarmAtEveryBoundBuildsItsMeshAndPlaysWithoutAnErrorLine) {
    Log::SetConsole(false);
    nlohmann::json document = Shipped();
    // Half of 200 plus the 10 m margin puts the limits at -110 and 110 on both axes, which the
    // positions and the route below use.
    document["ground"] = {{"position", {0, 0, 0}}, {"size", {200, 200}}};
    document["startMoney"] = FarmLayout::MOST_MONEY;
    // The long side equals the ground's 200 m, the most a fence may have here. The other fence
    // does the same along the second axis.
    document["fences"][0]["size"] = {200, 0.5};
    document["fences"][2]["size"] = {0.5, 200};
    // A station at the far corner, fenced off as a building site as large as the ground.
    document["lines"][0]["milkCrateStation"]["position"] = {110, 0, 110};
    document["lines"][0]["milkCrateStation"]["trigger"] = {200, 200};
    document["lines"][0]["milkCrateStation"]["destroyTime"] = FarmLayout::SHORTEST_TIME;
    // The shortest time, 0.01 s, is half of one 0.02 s frame, so the farm has to cope with times
    // that run out within a single step.
    document["lines"][0]["hayProducer"]["timeToSpawn"] = FarmLayout::SHORTEST_TIME;
    document["player"]["mSpeed"] = FarmLayout::MOST_SPEED;
    document["player"]["maximumProducts"] = {100, 100, 100};
    // Runs from one corner to the opposite one, and from the lowest height allowed, -20, to the
    // highest, 20.
    document["hiringPost"]["workers"][0]["route"] = {{-110, -20, -110}, {110, 20, 110}};
    document["hiringPost"]["workers"][0]["speed"] = FarmLayout::MOST_SPEED;
    document["hiringPost"]["workers"][0]["dwell"] = {0, FarmLayout::LONGEST_TIME};
    LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
    // The bounds themselves are allowed, so a comparison that shut out the limit would fail here.
    ASSERT_TRUE(loaded.layout) << loaded.error;

    // Starts before the world is made, so error lines from building the farm count as well as
    // those from playing it.
    Log::Capture capture;
    World world;
    BuildList::Register(world.scenes(), loaded);
    world.scenes().LoadScene(BuildList::FARM);
    // 250 frames of 0.02 s make 5 seconds of play.
    for (int frame = 0; frame < 250; ++frame) world.Step(0.02f);
    EXPECT_TRUE(Navigation::Of(world).hasMesh());
    // Only lines at the Error level fail the test; a warning may appear.
    for (const Log::Line& line : capture.lines())
        EXPECT_NE(line.level, Log::Level::Error) << line.text;
}

TEST(FarmFileBounds, AFarmFileThatNeverEndsIsRefusedByItsSize) {
    TempFolder folder{"farm-endless"};
    // /dev/zero hands out zero bytes without end and has no useful size to ask for, so the cap
    // must hold on the bytes actually read. A loader that read to the end would never return.
    std::filesystem::create_symlink("/dev/zero", folder / "farm.json");
    LoadedFarmLayout endless = FarmLayout::Load(folder / "farm.json");
    EXPECT_FALSE(endless.layout);
    EXPECT_NE(endless.error.find("farm.json: is larger than 1024 KB"), std::string::npos)
        << endless.error;

    // A file of exactly the cap is read whole (and then found not to be a farm).
    std::ofstream(folder / "big.json") << std::string(1024 * 1024, ' ');
    // 1024 * 1024 bytes are exactly the 1024 KB allowed. The file is all spaces, which is no JSON
    // value, so the different error shows that it got past the size check and reached the parser.
    LoadedFarmLayout big = FarmLayout::Load(folder / "big.json");
    EXPECT_NE(big.error.find("big.json: is not valid JSON"), std::string::npos) << big.error;
}

}  // namespace
