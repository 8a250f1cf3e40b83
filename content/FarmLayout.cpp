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
    // `startAllowed`: a pay-in area may be the one named "Start", open from the first run.
    std::string Take(const Reader& reader, std::string_view field, bool startAllowed = false) {
        std::string key = reader.Text(field);
        if (IsFixedKey(key) && !(startAllowed && key == SaveKeys::START))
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

FarmLayout::PayIn ReadPayIn(const Reader& station, SaveKeyCheck& keys) {
    Reader reader = station.Object("payIn");
    reader.OnlyFields({"id", "price", "position", "trigger"});
    FarmLayout::PayIn payIn;
    payIn.id = keys.Take(reader, "id", true);
    payIn.price = reader.Int("price", 0);
    payIn.pad = ReadArea(reader);
    return payIn;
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
    station.payIn = ReadPayIn(reader, keys);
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

FarmLayout::HayProducer ReadHayProducer(const Reader& hay, SaveKeyCheck& keys) {
    hay.OnlyFields({"position", "trigger", "pos", "yPos", "maxProduct", "idForSave", "timeToSpawn",
                    "farmer", "payIn"});
    FarmLayout::HayProducer producer;
    producer.producer = ReadProducer(hay, keys);
    producer.timeToSpawn = hay.Positive("timeToSpawn");
    producer.farmer = hay.Vec3("farmer");
    producer.payIn = ReadPayIn(hay, keys);
    return producer;
}

FarmLayout::MilkCrateStation ReadMilkCrateStation(const Reader& crates, SaveKeyCheck& keys) {
    crates.OnlyFields({"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer",
                       "farmer", "payIn"});
    FarmLayout::MilkCrateStation station;
    station.station = ReadInputStation(crates, keys);
    station.farmer = crates.Vec3("farmer");
    return station;
}

FarmLayout::InputStation ReadMilkPackStation(const Reader& packs, SaveKeyCheck& keys) {
    packs.OnlyFields(
        {"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer", "payIn"});
    return ReadInputStation(packs, keys);
}

FarmLayout::Truck ReadTruck(const Reader& truck, SaveKeyCheck& keys) {
    truck.OnlyFields({"position", "trigger", "pos", "yPos", "max", "moneyPile"});
    FarmLayout::Truck result;
    result.area = ReadArea(truck);
    result.grid = ReadGrid(truck);
    result.max = truck.Count("max", 1, FarmLayout::MOST_HELD);
    Reader pile = truck.Object("moneyPile");
    pile.OnlyFields({"position", "trigger", "pos", "yPos", "moneyID"});
    result.moneyPile.area = ReadArea(pile);
    result.moneyPile.grid = ReadGrid(pile);
    result.moneyPile.moneyID = keys.Take(pile, "moneyID");
    return result;
}

std::vector<FarmLayout::Fence> ReadFences(const Reader& top, SaveKeyCheck& keys) {
    std::vector<FarmLayout::Fence> fences;
    for (const Reader& reader : top.Objects("fences", FarmLayout::MOST_FENCES)) {
        reader.OnlyFields({"position", "size", "payIn"});
        fences.push_back({reader.Vec3("position"), reader.Size("size"), ReadPayIn(reader, keys)});
    }
    return fences;
}

std::vector<FarmLayout::UpgradeStation> ReadUpgrades(const Reader& top) {
    std::vector<FarmLayout::UpgradeStation> upgrades;
    for (const Reader& reader : top.Objects("upgrades", FarmLayout::MOST_UPGRADES)) {
        reader.OnlyFields({"kind", "position", "trigger"});
        std::string kind = reader.Text("kind");
        if (kind != "Hay" && kind != "Money") reader.Fail("kind", "must be \"Hay\" or \"Money\"");
        upgrades.push_back({kind, ReadArea(reader)});
    }
    return upgrades;
}

// The ids of the pay-in areas that open a station: the only ones a hire may wait for.
std::set<std::string> StationAreas(const FarmLayout& farm) {
    std::set<std::string> ids;
    auto add = [&ids](const FarmLayout::HayProducer& hay, const FarmLayout::InputStation& crates,
                      const FarmLayout::InputStation& packs) {
        ids.insert({hay.payIn.id, crates.payIn.id, packs.payIn.id});
    };
    add(farm.hayProducer, farm.milkCrateStation.station, farm.milkPackStation);
    for (const FarmLayout::Line& line : farm.moreLines)
        add(line.hayProducer, line.milkCrateStation.station, line.milkPackStation);
    return ids;
}

FarmLayout::HiringPost ReadHiringPost(const Reader& top, const FarmLayout& farm) {
    Reader post = top.Object("hiringPost");
    post.OnlyFields({"position", "trigger", "workers"});
    FarmLayout::HiringPost result;
    result.area = ReadArea(post);
    const std::set<std::string> areas = StationAreas(farm);
    for (const Reader& reader : post.Objects("workers", FarmLayout::MOST_WORKERS)) {
        reader.OnlyFields({"route", "dwell", "speed", "hireAfter"});
        FarmLayout::Worker worker;
        worker.route = reader.Points("route", 1, FarmLayout::MOST_WAYPOINTS);
        std::vector<float> dwell = reader.Numbers("dwell", 2, 0.0f);
        if (dwell[1] < dwell[0]) reader.Fail("dwell", "must give the shorter pause first");
        worker.dwell = {dwell[0], dwell[1]};
        worker.speed = reader.Positive("speed");
        worker.hireAfter = reader.Texts("hireAfter", 3);
        for (const std::string& id : worker.hireAfter)
            if (!areas.contains(id))
                reader.Fail("hireAfter", "\"" + id + "\" is not the id of a station's pay-in area");
        result.workers.push_back(std::move(worker));
    }
    return result;
}

std::vector<FarmLayout::Prop> ReadProps(const Reader& top) {
    std::vector<FarmLayout::Prop> props;
    for (const Reader& reader : top.Objects("props", FarmLayout::MOST_PROPS)) {
        reader.OnlyFields({"kind", "position"});
        std::string kind = reader.Text("kind");
        if (kind != "windmill" && kind != "balloon" && kind != "tree" && kind != "rock")
            reader.Fail("kind", "must be \"windmill\", \"balloon\", \"tree\" or \"rock\"");
        props.push_back({kind, reader.Vec3("position")});
    }
    return props;
}

FarmLayout ReadFarm(const Reader& top) {
    top.OnlyFields({"startMoney", "ground", "products", "player", "hayProducer", "milkCrateStation",
                    "milkPackStation", "moreLines", "truck", "fences", "upgrades", "hiringPost",
                    "props"});
    FarmLayout farm;
    SaveKeyCheck keys;
    farm.startMoney = top.Int("startMoney", 0);
    Reader ground = top.Object("ground");
    ground.OnlyFields({"position", "size"});
    farm.ground = {ground.Vec3("position"), ground.Size("size")};

    Reader products = top.Object("products");
    products.OnlyFields({"hayBale", "milkCrate", "milkPack", "money"});
    farm.products = {ReadProduct(products, "hayBale"), ReadProduct(products, "milkCrate"),
                     ReadProduct(products, "milkPack"), ReadProduct(products, "money")};

    farm.player = ReadPlayer(top.Object("player"));
    farm.hayProducer = ReadHayProducer(top.Object("hayProducer"), keys);
    farm.milkCrateStation = ReadMilkCrateStation(top.Object("milkCrateStation"), keys);
    farm.milkPackStation = ReadMilkPackStation(top.Object("milkPackStation"), keys);
    for (const Reader& line : top.Objects("moreLines", FarmLayout::MOST_LINES - 1)) {
        line.OnlyFields({"hayProducer", "milkCrateStation", "milkPackStation"});
        farm.moreLines.push_back({ReadHayProducer(line.Object("hayProducer"), keys),
                                  ReadMilkCrateStation(line.Object("milkCrateStation"), keys),
                                  ReadMilkPackStation(line.Object("milkPackStation"), keys)});
    }
    farm.truck = ReadTruck(top.Object("truck"), keys);
    farm.fences = ReadFences(top, keys);
    farm.upgrades = ReadUpgrades(top);
    farm.hiringPost = ReadHiringPost(top, farm);
    farm.props = ReadProps(top);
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
