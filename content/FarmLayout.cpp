#include "content/FarmLayout.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/LayoutReader.h"
#include "engine/data/JsonText.h"
#include "engine/platform/Assets.h"
#include "engine/text/ShortText.h"
#include "game/flow/SaveKeys.h"
#include "game/production/ProduceObject.h"
#include "services/ServiceKeys.h"

namespace {

using Reader = LayoutReader;

static_assert(FarmLayout::MOST_HELD == ProduceObject::MOST_SAVED_PRODUCTS);

bool IsFixedKey(std::string_view key) {
    auto in = [key](const auto& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    return in(SaveKeys::ALL) || in(ServiceKeys::ALL);
}

// Every producer and pile keeps its count under its own key, apart from the fixed keys.
class SaveKeyCheck {
public:
    std::string Take(const Reader& reader, std::string_view field) {
        std::string key = reader.Text(field);
        if (IsFixedKey(key))
            reader.Fail(field, "\"" + ShortText::Of(key) + "\" is a key the game keeps for itself");
        if (!taken_.insert(key).second)
            reader.Fail(field,
                        "\"" + ShortText::Of(key) + "\" is already the key of another station");
        return key;
    }

private:
    std::set<std::string> taken_;
};

FarmLayout::Product ReadProduct(const Reader& products, std::string_view name) {
    Reader reader = products.Object(name);
    reader.OnlyFields({"size"});
    return {reader.PositiveVec3("size")};
}

FarmLayout::Area ReadArea(const Reader& reader) {
    return {reader.Vec3("position"), reader.Size("trigger")};
}

FarmLayout::Grid ReadGrid(const Reader& reader) {
    return {reader.Points("pos", 1), reader.NotNegative("yPos")};
}

FarmLayout::Producer ReadProducer(const Reader& reader, SaveKeyCheck& keys) {
    FarmLayout::Producer producer;
    producer.area = ReadArea(reader);
    producer.grid = ReadGrid(reader);
    producer.maxProduct = reader.Count("maxProduct", 1, FarmLayout::MOST_HELD);
    producer.idForSave = keys.Take(reader, "idForSave");
    return producer;
}

FarmLayout::InputStation ReadInputStation(const Reader& reader, SaveKeyCheck& keys) {
    FarmLayout::InputStation station;
    station.area = ReadArea(reader);
    station.grid = ReadGrid(reader);
    station.destroyTime = reader.Positive("destroyTime");
    station.max = reader.Count("max", 1, FarmLayout::MOST_HELD);
    Reader producer = reader.Object("producer");
    producer.OnlyFields({"position", "trigger", "pos", "yPos", "maxProduct", "idForSave"});
    station.producer = ReadProducer(producer, keys);
    return station;
}

FarmLayout::Player ReadPlayer(const Reader& reader) {
    reader.OnlyFields({"position", "radius", "mSpeed", "minimumJoystick", "characters",
                       "charSelect", "yPos", "pos", "maximumProducts", "milkPackScale"});
    FarmLayout::Player player;
    player.position = reader.Vec3("position");
    player.radius = reader.Positive("radius");
    player.mSpeed = reader.Positive("mSpeed");
    player.minimumJoystick = reader.NotNegative("minimumJoystick");
    if (player.minimumJoystick >= 1.0f) reader.Fail("minimumJoystick", "must be below 1");
    player.characters = reader.Count("characters", 1, FarmLayout::MOST_CHARACTERS);
    player.charSelect = reader.Int("charSelect", 0);
    if (player.charSelect >= player.characters)
        reader.Fail("charSelect", "must be the index of one of the characters");
    std::vector<float> heights = reader.Numbers("yPos", 3, 0.0f);
    std::vector<glm::vec3> starts = reader.Points("pos", 3);
    if (starts.size() != 3) reader.Fail("pos", "must be a list of 3 points");
    std::vector<int> capacities = reader.Ints("maximumProducts", 3, 1);
    for (int kind = 0; kind < 3; ++kind) {
        player.yPos[kind] = heights[kind];
        player.pos[kind] = starts[kind];
        player.maximumProducts[kind] = capacities[kind];
    }
    player.milkPackScale = reader.PositiveVec3("milkPackScale");
    return player;
}

FarmLayout ReadFarm(const Reader& top) {
    top.OnlyFields({"startMoney", "products", "player", "hayProducer", "milkCrateStation",
                    "milkPackStation", "truck"});
    FarmLayout farm;
    SaveKeyCheck keys;
    farm.startMoney = top.Int("startMoney", 0);

    Reader products = top.Object("products");
    products.OnlyFields({"hayBale", "milkCrate", "milkPack", "money"});
    farm.products = {ReadProduct(products, "hayBale"), ReadProduct(products, "milkCrate"),
                     ReadProduct(products, "milkPack"), ReadProduct(products, "money")};

    farm.player = ReadPlayer(top.Object("player"));

    Reader hay = top.Object("hayProducer");
    hay.OnlyFields(
        {"position", "trigger", "pos", "yPos", "maxProduct", "idForSave", "timeToSpawn", "farmer"});
    farm.hayProducer.producer = ReadProducer(hay, keys);
    farm.hayProducer.timeToSpawn = hay.Positive("timeToSpawn");
    farm.hayProducer.farmer = hay.Vec3("farmer");

    Reader crates = top.Object("milkCrateStation");
    crates.OnlyFields(
        {"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer", "farmer"});
    farm.milkCrateStation.station = ReadInputStation(crates, keys);
    farm.milkCrateStation.farmer = crates.Vec3("farmer");

    Reader packs = top.Object("milkPackStation");
    packs.OnlyFields({"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer"});
    farm.milkPackStation = ReadInputStation(packs, keys);

    Reader truck = top.Object("truck");
    truck.OnlyFields({"position", "trigger", "pos", "yPos", "max", "moneyPile"});
    farm.truck.area = ReadArea(truck);
    farm.truck.grid = ReadGrid(truck);
    farm.truck.max = truck.Count("max", 1, FarmLayout::MOST_HELD);
    Reader pile = truck.Object("moneyPile");
    pile.OnlyFields({"position", "trigger", "pos", "yPos", "moneyID"});
    farm.truck.moneyPile.area = ReadArea(pile);
    farm.truck.moneyPile.grid = ReadGrid(pile);
    farm.truck.moneyPile.moneyID = keys.Take(pile, "moneyID");
    return farm;
}

}  // namespace

LoadedFarmLayout FarmLayout::Parse(std::string_view text, std::string_view source) {
    const std::string prefix = std::string(source) + ": ";
    JsonText::Parsed parsed = JsonText::Parse(text);
    if (!parsed.error.empty()) return {std::nullopt, prefix + "is not valid JSON: " + parsed.error};
    const nlohmann::json& document = parsed.value;
    if (!document.is_object()) return {std::nullopt, prefix + "must hold one JSON object"};
    try {
        return {ReadFarm(Reader(document, "")), ""};
    } catch (const LayoutReader::Problem& problem) {
        return {std::nullopt, prefix + problem.what()};
    }
}

LoadedFarmLayout FarmLayout::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

std::filesystem::path FarmLayout::DefaultFile() { return Assets::File("farm.json"); }
