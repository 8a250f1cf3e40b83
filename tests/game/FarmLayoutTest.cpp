// The farm's data file: the shipped one loads, and every kind of wrong value is refused with
// a message naming its field; a broken file leaves the saved state alone.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/BuildList.h"
#include "content/FarmLayout.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Text.h"
#include "game/flow/SaveKeys.h"
#include "services/ServiceKeys.h"

namespace {

// Each call reads and parses the file again and returns the document by value, so a test can
// change its copy without touching another test's. A file that cannot be opened makes the parse
// throw, because it finds no input.
nlohmann::json Shipped() {
    std::ifstream in(FarmLayout::DefaultFile());
    return nlohmann::json::parse(in);
}

// The loaded layout holds what the file says, whatever the farm's balance is at the time.
TEST(FarmLayout, TheShippedFarmLoadsWithTheFilesValues) {
    LoadedFarmLayout loaded = FarmLayout::Load(FarmLayout::DefaultFile());
    // This must be an ASSERT: the next line dereferences the layout, which is empty after a
    // refusal. The loader's own message is printed on failure.
    ASSERT_TRUE(loaded.layout) << loaded.error;
    const FarmLayout& farm = *loaded.layout;
    // Kept const so that reading with [] cannot add anything: on a document that is not const, []
    // inserts a null for a missing key.
    const nlohmann::json file = Shipped();
    EXPECT_EQ(farm.startMoney, file["startMoney"].get<int>());
    // The two paths differ on purpose: the layout holds the hay station's shared part under
    // producer, while the file writes idForSave straight into hayProducer. The milk pack station
    // has a producer level in both.
    EXPECT_EQ(farm.lines[0].hayProducer.producer.idForSave,
              file["lines"][0]["hayProducer"]["idForSave"]);
    EXPECT_EQ(farm.truck.moneyPile.grid.pos.size(), file["truck"]["moneyPile"]["pos"].size());
    // The layout is indexed by ProducerKind and the file by position, so this ties MilkPack to the
    // third entry, index 2. Reordering either the enum or the list in the file breaks the match.
    EXPECT_EQ(farm.player.maximumProducts[ProducerKind::MilkPack],
              file["player"]["maximumProducts"][2].get<int>());
    EXPECT_FLOAT_EQ(farm.lines[0].milkPackStation.producer.grid.yPos,
                    file["lines"][0]["milkPackStation"]["producer"]["yPos"].get<float>());
}

// Every case makes one change to an otherwise valid document, so the refusal can only come from
// that change. A new rule in the loader needs a row here, with the field's full path in its
// message.
TEST(FarmLayout, EachWrongValueIsNamedByItsField) {
    const struct {
        // A JSON pointer, in which a number is a list index. The loader writes the same place with
        // dots and brackets: /lines/0/hayProducer/pos/1/2 is reported as
        // lines[0].hayProducer.pos[1][2].
        const char* pointer;  // where the document is changed
        // A braced list such as {1, 2} becomes a JSON array and nullptr becomes a JSON null. A
        // null field is still present, so it is refused for its type and not reported as missing.
        nlohmann::json value;
        // The text expected right after "farm.json: ". It may stop before the end of the real
        // message, as in "props[0].kind must be", which leaves the list of allowed kinds free to
        // grow.
        const char* message;
    } cases[] = {
        {"/startMoney", -1, "startMoney must be at least 0"},
        {"/startMoney", 2.5, "startMoney must be a whole number"},
        {"/lines/0/hayProducer/maxProduct", 0,
         "lines[0].hayProducer.maxProduct must be at least 1"},
        {"/lines/0/hayProducer/timeToSpawn", 0, "lines[0].hayProducer.timeToSpawn must be above 0"},
        {"/lines/0/hayProducer/pos", nlohmann::json::array(),
         "lines[0].hayProducer.pos must be a list of at least 1"},
        {"/lines/0/hayProducer/pos/1",
         {1, 2},
         "lines[0].hayProducer.pos[1] must be a list of 3 numbers"},
        {"/lines/0/hayProducer/pos/1/2", "x", "lines[0].hayProducer.pos[1][2] must be a number"},
        {"/lines/0/milkCrateStation/producer/trigger",
         {3, 0},
         "lines[0].milkCrateStation.producer.trigger must hold 2 numbers above 0"},
        {"/lines/0/milkCrateStation/destroyTime", -1,
         "lines[0].milkCrateStation.destroyTime must be above 0"},
        {"/lines/0/milkPackStation/max", "12",
         "lines[0].milkPackStation.max must be a whole number"},
        {"/truck/yPos", -0.5, "truck.yPos must be 0 or more"},
        {"/truck/moneyPile/moneyID", "",
         "truck.moneyPile.moneyID must be a text that is not empty"},
        {"/truck/moneyPile/moneyID", "Money",
         "truck.moneyPile.moneyID \"Money\" is a key the game keeps"},
        {"/lines/0/milkPackStation/producer/idForSave", "HayProducerCount",
         "lines[0].milkPackStation.producer.idForSave \"HayProducerCount\" is already the key"},
        {"/player/charSelect", 3, "player.charSelect must be the index of one of the characters"},
        {"/player/maximumProducts", {1, 2}, "player.maximumProducts must be a list of 3"},
        {"/player/maximumProducts/1", 0,
         "player.maximumProducts[1] must be a whole number of at least 1"},
        {"/player/minimumJoystick", 1, "player.minimumJoystick must be below 1"},
        {"/products/money/size", {1, 0, 1}, "products.money.size must hold 3 numbers above 0"},
        {"/lines/0/hayProducer/maxProdcut", 3, "lines[0].hayProducer.maxProdcut is not a field"},
        {"/startMoney", nullptr, "startMoney must be a whole number"},
        {"/truck/trigger", nullptr, "truck.trigger must be a list of 2 numbers"},
        // Counts stop at what the game can hold: a huge one would exhaust memory or hang.
        {"/player/characters", 2147483647, "player.characters must be at most 8"},
        {"/player/characters", 1000000, "player.characters must be at most 8"},
        {"/player/characters", 9, "player.characters must be at most 8, the most the game can"},
        {"/lines/0/hayProducer/maxProduct", 100001,
         "lines[0].hayProducer.maxProduct must be at most 100000"},
        {"/truck/max", 2147483647, "truck.max must be at most 100000"},
        {"/lines/0/milkPackStation/max", 2147483647,
         "lines[0].milkPackStation.max must be at most 100000"},
        {"/lines/0/hayProducer/pos", std::vector<std::vector<int>>(65, {0, 0, 0}),
         "lines[0].hayProducer.pos must be a list of at most 64 points"},
        // The farm's growth: pay-in areas, fences, upgrades, the hiring post and props.
        {"/lines/0/milkCrateStation/payIn/price", -5,
         "lines[0].milkCrateStation.payIn.price must be at least 0"},
        {"/lines/0/milkCrateStation/payIn/id", "Worker",
         "lines[0].milkCrateStation.payIn.id \"Worker\" is a key the game keeps for itself"},
        {"/lines/0/milkPackStation/payIn/id", "CrateBarn",
         "lines[0].milkPackStation.payIn.id \"CrateBarn\" is already the key of another station"},
        {"/lines/1/hayProducer/payIn/id", "Start",
         "lines[1].hayProducer.payIn.id \"Start\" is already the key"},
        {"/fences/0/size", {0, 1}, "fences[0].size must hold 2 numbers above 0"},
        {"/upgrades/0/kind", "hay", "upgrades[0].kind must be \"Hay\" or \"Money\""},
        {"/hiringPost/workers/0/hireAfter",
         {"Start", "CrateBarn"},
         "hiringPost.workers[0].hireAfter must be a list of 3 texts"},
        {"/hiringPost/workers/0/hireAfter/2", "SouthFence",
         "hiringPost.workers[0].hireAfter \"SouthFence\" is not the id of a station's pay-in"},
        {"/hiringPost/workers/0/dwell",
         {3, 1},
         "hiringPost.workers[0].dwell must give the shorter pause first"},
        {"/hiringPost/workers/0/route", std::vector<std::vector<int>>(33, {0, 0, 0}),
         "hiringPost.workers[0].route must be a list of at most 32 points"},
        {"/hiringPost/workers", std::vector<nlohmann::json>(9, nlohmann::json::object()),
         "hiringPost.workers must be a list of at most 8 objects"},
        {"/props/0/kind", "castle", "props[0].kind must be"},
        {"/lines", nlohmann::json::array(), "lines must hold at least one production line"},
        {"/lines", std::vector<nlohmann::json>(9, nlohmann::json::object()),
         "lines must be a list of at most 8 objects"},
    };
    for (const auto& c : cases) {
        // A fresh document for each case; otherwise the wrong values of earlier rows would pile up
        // and an earlier one could be reported instead.
        nlohmann::json document = Shipped();
        // Assigning through the pointer replaces a value that exists and adds one that does not.
        // The misspelt maxProdcut row relies on this: it puts an extra key beside the correct
        // maxProduct.
        document[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The document is turned back into text so that the case takes the whole way through
        // Parse. The second argument is the name that Parse puts in front of its errors.
        LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
        EXPECT_FALSE(loaded.layout) << c.pointer;
        // A search and not an equality, since the expected text may be only the start of the
        // message. Joining it to the file name still demands that the field's path comes directly
        // after the name.
        EXPECT_NE(loaded.error.find(std::string("farm.json: ") + c.message), std::string::npos)
            << c.pointer << ": " << loaded.error;
    }
}

TEST(FarmLayout, NoStationMayTakeAKeyTheGameOrTheServicesKeep) {
    // Both lists are read whole, so a key added later to either one is checked here with no change
    // to the test. The views only point at the keys and own nothing.
    std::vector<std::string_view> fixed(SaveKeys::ALL.begin(), SaveKeys::ALL.end());
    fixed.insert(fixed.end(), ServiceKeys::ALL.begin(), ServiceKeys::ALL.end());
    for (std::string_view key : fixed) {
        nlohmann::json document = Shipped();
        // The money pile's id stands for the ids a farm file may choose; the document is otherwise
        // valid, so the clash is the only thing to refuse.
        document["truck"]["moneyPile"]["moneyID"] = key;
        EXPECT_NE(
            FarmLayout::Parse(document.dump(), "farm.json").error.find("a key the game keeps"),
            std::string::npos)
            << key;
    }
}

TEST(FarmLayout, AMissingFieldAndABrokenFileAreNamed) {
    nlohmann::json document = Shipped();
    // Erasing the key differs from setting it to null: here the message says "is missing", while a
    // null in the table above is told what type it must be.
    document["lines"][0]["milkCrateStation"].erase("farmer");
    EXPECT_EQ(FarmLayout::Parse(document.dump(), "farm.json").error,
              "farm.json: lines[0].milkCrateStation.farmer is missing");
    EXPECT_EQ(
        FarmLayout::Parse("{\n  \"startMoney\": 20,\n  \"products\" {}\n}", "farm.json").error,
        "farm.json: is not valid JSON: line 3, column 14: syntax error while parsing "
        "object separator - unexpected '{'; expected ':'");
    // This text is valid JSON, so it passes the syntax check and is refused only because its root
    // is a list.
    EXPECT_EQ(FarmLayout::Parse("[1]", "farm.json").error, "farm.json: must hold one JSON object");
    // A number beyond any double is refused as a broken file, not a crash (a fuzzer's find).
    EXPECT_NE(FarmLayout::Parse("{\"startMoney\": 5e550}", "farm.json")
                  .error.find("farm.json: is not valid JSON"),
              std::string::npos);
    // Start again from the shipped file: the old copy still lacks farmer, which would be a second
    // reason to refuse it.
    document = Shipped();
    // The message quotes 40 characters of the unknown key and then gives its length, so a huge key
    // cannot flood the log or the screen.
    document[std::string(5000, 'k')] = 1;
    EXPECT_EQ(FarmLayout::Parse(document.dump(), "farm.json").error,
              "farm.json: " + std::string(40, 'k') +
                  "... (5000 characters) is not a field of this object");
    // A file that cannot be read comes back as an error in the result, like a wrong value, with
    // the path as given in front.
    EXPECT_EQ(FarmLayout::Load("/nonexistent/farm.json").error,
              "/nonexistent/farm.json: cannot be read");
}

// A farm file from before the production lines were one list says what moved, whichever of
// its old top-level fields comes first.
TEST(FarmLayout, AFileWithTheOldTopLevelLineSaysTheLinesAreNowOneList) {
    nlohmann::json document = Shipped();
    // Copied before the erase below, which removes the list from the document; the stations are
    // then taken from this copy.
    nlohmann::json lines = document["lines"];
    document.erase("lines");
    for (const char* station : {"hayProducer", "milkCrateStation", "milkPackStation"})
        document[station] = lines[0][station];
    // With moreLines added, the document has all four old fields and no lines. The expected
    // message shows that the check for old fields wins over reporting lines as missing.
    document["moreLines"] = nlohmann::json::array();
    EXPECT_EQ(FarmLayout::Parse(document.dump(), "farm.json").error,
              "farm.json: hayProducer is of an older farm file: the production lines are now one "
              "list, \"lines\", each with its hayProducer, milkCrateStation and milkPackStation "
              "(the first line, then those of moreLines)");
    // With the three stations gone, moreLines is the only old field left, so the message must now
    // name it.
    document.erase("hayProducer");
    document.erase("milkCrateStation");
    document.erase("milkPackStation");
    EXPECT_NE(FarmLayout::Parse(document.dump(), "farm.json")
                  .error.find("farm.json: moreLines is of an older farm file"),
              std::string::npos);
}

TEST(FarmLayout, ABrokenFileShowsItsErrorInPlaceOfTheFarmAndSavesNothing) {
    Log::SetConsole(false);
    // The capture has to exist before Register is called, because the error is logged during
    // registration and not when the scene loads.
    Log::Capture capture;
    World world;
    // An empty object is valid JSON, so the refusal comes from the first missing field,
    // startMoney. Register takes the failed result as it is and still provides a scene for FARM.
    BuildList::Register(world.scenes(), FarmLayout::Parse("{}", "farm.json"));
    EXPECT_TRUE(capture.Contains("The farm layout is broken: farm.json: startMoney is missing"));
    world.scenes().LoadScene(BuildList::FARM);
    // Ten frames, 0.2 s in all, let the scene come up and give anything that saves while running
    // the chance to do so before the store is checked.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    Text* message = world.FindObjectOfType<Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(message->text.find("startMoney is missing"), std::string::npos);
    // This asks whether the key exists, not what it holds, so even a saved balance of 0 would fail
    // the test.
    EXPECT_FALSE(world.store().HasKey(SaveKeys::MONEY));
    // The one object is the one that carries the message; any part of the farm built beside it
    // would raise the count.
    EXPECT_EQ(world.objectCount(), 1);
}

}  // namespace
