#include "content/FarmLayout.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "content/LayoutReader.h"
#include "engine/data/JsonText.h"
#include "engine/platform/Assets.h"
#include "engine/platform/TextFile.h"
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

// Where things may stand and how large they may be, from the ground read first.
struct Bounds {
    Reader::Box farm;  // every station, pad, fence, prop, farmer and waypoint
    glm::vec2 ground;  // no trigger or fence is larger than the ground
};

Bounds BoundsOf(const FarmLayout::Ground& ground) {
    const glm::vec3 reach(0.5f * ground.size.x + FarmLayout::FARM_MARGIN, FarmLayout::MOST_HEIGHT,
                          0.5f * ground.size.y + FarmLayout::FARM_MARGIN);
    return {{ground.position - reach, ground.position + reach,
             fmt::format("on the farm's ground or within {} m of it", FarmLayout::FARM_MARGIN)},
            ground.size};
}

// A slot of a grid or a stack, from its station or the player.
const Reader::Box& Offsets() {
    static const Reader::Box box{glm::vec3(-FarmLayout::MOST_OFFSET),
                                 glm::vec3(FarmLayout::MOST_OFFSET),
                                 fmt::format("within {} m of its holder", FarmLayout::MOST_OFFSET)};
    return box;
}

float ReadTime(const Reader& reader, std::string_view field) {
    float seconds = reader.Positive(field, FarmLayout::LONGEST_TIME);
    if (seconds < FarmLayout::SHORTEST_TIME)
        reader.Fail(field, fmt::format("must be at least {}", FarmLayout::SHORTEST_TIME));
    return seconds;
}

FarmLayout::Product ReadProduct(const Reader& products, std::string_view name) {
    Reader reader = products.Object(name);
    reader.OnlyFields({"size"});
    return {reader.PositiveVec3("size", FarmLayout::MOST_PRODUCT)};
}

FarmLayout::Area ReadArea(const Reader& reader, const Bounds& bounds) {
    return {reader.Vec3("position", bounds.farm), reader.Size("trigger", bounds.ground)};
}

FarmLayout::Grid ReadGrid(const Reader& reader) {
    return {reader.Points("pos", 1, Reader::MOST_POINTS, Offsets()),
            reader.NotNegative("yPos", FarmLayout::MOST_LAYER)};
}

FarmLayout::Producer ReadProducer(const Reader& reader, SaveKeyCheck& keys, const Bounds& bounds) {
    FarmLayout::Producer producer;
    producer.area = ReadArea(reader, bounds);
    producer.grid = ReadGrid(reader);
    producer.maxProduct = reader.Count("maxProduct", 1, FarmLayout::MOST_HELD);
    producer.idForSave = keys.Take(reader, "idForSave");
    return producer;
}

FarmLayout::PayIn ReadPayIn(const Reader& station, SaveKeyCheck& keys, const Bounds& bounds) {
    Reader reader = station.Object("payIn");
    reader.OnlyFields({"id", "price", "position", "trigger"});
    FarmLayout::PayIn payIn;
    payIn.id = keys.Take(reader, "id", true);
    payIn.price = reader.Int("price", 0, FarmLayout::MOST_MONEY);
    payIn.pad = ReadArea(reader, bounds);
    return payIn;
}

FarmLayout::InputStation ReadInputStation(const Reader& reader, SaveKeyCheck& keys,
                                          const Bounds& bounds) {
    FarmLayout::InputStation station;
    station.area = ReadArea(reader, bounds);
    station.grid = ReadGrid(reader);
    station.destroyTime = ReadTime(reader, "destroyTime");
    station.max = reader.Count("max", 1, FarmLayout::MOST_HELD);
    Reader producer = reader.Object("producer");
    producer.OnlyFields({"position", "trigger", "pos", "yPos", "maxProduct", "idForSave"});
    station.producer = ReadProducer(producer, keys, bounds);
    station.payIn = ReadPayIn(reader, keys, bounds);
    return station;
}

FarmLayout::Player ReadPlayer(const Reader& reader, const Bounds& bounds) {
    reader.OnlyFields({"position", "radius", "mSpeed", "minimumJoystick", "characters",
                       "charSelect", "yPos", "pos", "maximumProducts", "milkPackScale"});
    FarmLayout::Player player;
    player.position = reader.Vec3("position", bounds.farm);
    player.radius = reader.Positive("radius", FarmLayout::MOST_RADIUS);
    player.mSpeed = reader.Positive("mSpeed", FarmLayout::MOST_SPEED);
    player.minimumJoystick = reader.NotNegative("minimumJoystick", 1.0f);
    if (player.minimumJoystick >= 1.0f) reader.Fail("minimumJoystick", "must be below 1");
    player.characters = reader.Count("characters", 1, FarmLayout::MOST_CHARACTERS);
    player.charSelect = reader.Int("charSelect", 0, FarmLayout::MOST_CHARACTERS);
    if (player.charSelect >= player.characters)
        reader.Fail("charSelect", "must be the index of one of the characters");
    std::vector<float> heights = reader.Numbers("yPos", 3, 0.0f, FarmLayout::MOST_LAYER);
    std::vector<glm::vec3> starts = reader.Points("pos", 3, 3, Offsets());
    std::vector<int> capacities = reader.Ints("maximumProducts", 3, 1, FarmLayout::MOST_CARRIED);
    for (int kind = 0; kind < 3; ++kind) {
        player.yPos[kind] = heights[kind];
        player.pos[kind] = starts[kind];
        player.maximumProducts[kind] = capacities[kind];
    }
    player.milkPackScale = reader.PositiveVec3("milkPackScale", FarmLayout::MOST_PRODUCT);
    return player;
}

FarmLayout::HayProducer ReadHayProducer(const Reader& hay, SaveKeyCheck& keys,
                                        const Bounds& bounds) {
    hay.OnlyFields({"position", "trigger", "pos", "yPos", "maxProduct", "idForSave", "timeToSpawn",
                    "farmer", "payIn"});
    FarmLayout::HayProducer producer;
    producer.producer = ReadProducer(hay, keys, bounds);
    producer.timeToSpawn = ReadTime(hay, "timeToSpawn");
    producer.farmer = hay.Vec3("farmer", bounds.farm);
    producer.payIn = ReadPayIn(hay, keys, bounds);
    return producer;
}

FarmLayout::MilkCrateStation ReadMilkCrateStation(const Reader& crates, SaveKeyCheck& keys,
                                                  const Bounds& bounds) {
    crates.OnlyFields({"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer",
                       "farmer", "payIn"});
    FarmLayout::MilkCrateStation station;
    station.station = ReadInputStation(crates, keys, bounds);
    station.farmer = crates.Vec3("farmer", bounds.farm);
    return station;
}

FarmLayout::InputStation ReadMilkPackStation(const Reader& packs, SaveKeyCheck& keys,
                                             const Bounds& bounds) {
    packs.OnlyFields(
        {"position", "trigger", "pos", "yPos", "destroyTime", "max", "producer", "payIn"});
    return ReadInputStation(packs, keys, bounds);
}

FarmLayout::Truck ReadTruck(const Reader& truck, SaveKeyCheck& keys, const Bounds& bounds) {
    truck.OnlyFields({"position", "trigger", "pos", "yPos", "max", "moneyPile"});
    FarmLayout::Truck result;
    result.area = ReadArea(truck, bounds);
    result.grid = ReadGrid(truck);
    result.max = truck.Count("max", 1, FarmLayout::MOST_HELD);
    Reader pile = truck.Object("moneyPile");
    pile.OnlyFields({"position", "trigger", "pos", "yPos", "moneyID"});
    result.moneyPile.area = ReadArea(pile, bounds);
    result.moneyPile.grid = ReadGrid(pile);
    result.moneyPile.moneyID = keys.Take(pile, "moneyID");
    return result;
}

std::vector<FarmLayout::Fence> ReadFences(const Reader& top, SaveKeyCheck& keys,
                                          const Bounds& bounds) {
    std::vector<FarmLayout::Fence> fences;
    for (const Reader& reader : top.Objects("fences", FarmLayout::MOST_FENCES)) {
        reader.OnlyFields({"position", "size", "payIn"});
        fences.push_back({reader.Vec3("position", bounds.farm), reader.Size("size", bounds.ground),
                          ReadPayIn(reader, keys, bounds)});
    }
    return fences;
}

std::vector<FarmLayout::UpgradeStation> ReadUpgrades(const Reader& top, const Bounds& bounds) {
    std::vector<FarmLayout::UpgradeStation> upgrades;
    for (const Reader& reader : top.Objects("upgrades", FarmLayout::MOST_UPGRADES)) {
        reader.OnlyFields({"kind", "position", "trigger"});
        std::string kind = reader.Text("kind");
        if (kind != "Hay" && kind != "Money") reader.Fail("kind", "must be \"Hay\" or \"Money\"");
        upgrades.push_back({kind, ReadArea(reader, bounds)});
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

FarmLayout::HiringPost ReadHiringPost(const Reader& top, const FarmLayout& farm,
                                      const Bounds& bounds) {
    Reader post = top.Object("hiringPost");
    post.OnlyFields({"position", "trigger", "workers"});
    FarmLayout::HiringPost result;
    result.area = ReadArea(post, bounds);
    const std::set<std::string> areas = StationAreas(farm);
    for (const Reader& reader : post.Objects("workers", FarmLayout::MOST_WORKERS)) {
        reader.OnlyFields({"route", "dwell", "speed", "hireAfter"});
        FarmLayout::Worker worker;
        worker.route = reader.Points("route", 1, FarmLayout::MOST_WAYPOINTS, bounds.farm);
        std::vector<float> dwell = reader.Numbers("dwell", 2, 0.0f, FarmLayout::LONGEST_TIME);
        if (dwell[1] < dwell[0]) reader.Fail("dwell", "must give the shorter pause first");
        worker.dwell = {dwell[0], dwell[1]};
        worker.speed = reader.Positive("speed", FarmLayout::MOST_SPEED);
        worker.hireAfter = reader.Texts("hireAfter", 3);
        for (const std::string& id : worker.hireAfter)
            if (!areas.contains(id))
                reader.Fail("hireAfter", "\"" + id + "\" is not the id of a station's pay-in area");
        result.workers.push_back(std::move(worker));
    }
    return result;
}

std::vector<FarmLayout::Prop> ReadProps(const Reader& top, const Bounds& bounds) {
    std::vector<FarmLayout::Prop> props;
    for (const Reader& reader : top.Objects("props", FarmLayout::MOST_PROPS)) {
        reader.OnlyFields({"kind", "position"});
        std::string kind = reader.Text("kind");
        if (kind != "windmill" && kind != "balloon" && kind != "tree" && kind != "rock")
            reader.Fail("kind", "must be \"windmill\", \"balloon\", \"tree\" or \"rock\"");
        props.push_back({kind, reader.Vec3("position", bounds.farm)});
    }
    return props;
}

FarmLayout ReadFarm(const Reader& top) {
    top.OnlyFields({"startMoney", "ground", "products", "player", "hayProducer", "milkCrateStation",
                    "milkPackStation", "moreLines", "truck", "fences", "upgrades", "hiringPost",
                    "props"});
    FarmLayout farm;
    SaveKeyCheck keys;
    farm.startMoney = top.Int("startMoney", 0, FarmLayout::MOST_MONEY);
    Reader ground = top.Object("ground");
    ground.OnlyFields({"position", "size"});
    const Reader::Box world{
        glm::vec3(-FarmLayout::MOST_GROUND_REACH), glm::vec3(FarmLayout::MOST_GROUND_REACH),
        fmt::format("within {} m of the world's middle", FarmLayout::MOST_GROUND_REACH)};
    farm.ground = {ground.Vec3("position", world),
                   ground.Size("size", glm::vec2(FarmLayout::MOST_GROUND))};
    const Bounds bounds = BoundsOf(farm.ground);

    Reader products = top.Object("products");
    products.OnlyFields({"hayBale", "milkCrate", "milkPack", "money"});
    farm.products = {ReadProduct(products, "hayBale"), ReadProduct(products, "milkCrate"),
                     ReadProduct(products, "milkPack"), ReadProduct(products, "money")};

    farm.player = ReadPlayer(top.Object("player"), bounds);
    farm.hayProducer = ReadHayProducer(top.Object("hayProducer"), keys, bounds);
    farm.milkCrateStation = ReadMilkCrateStation(top.Object("milkCrateStation"), keys, bounds);
    farm.milkPackStation = ReadMilkPackStation(top.Object("milkPackStation"), keys, bounds);
    for (const Reader& line : top.Objects("moreLines", FarmLayout::MOST_LINES - 1)) {
        line.OnlyFields({"hayProducer", "milkCrateStation", "milkPackStation"});
        farm.moreLines.push_back(
            {ReadHayProducer(line.Object("hayProducer"), keys, bounds),
             ReadMilkCrateStation(line.Object("milkCrateStation"), keys, bounds),
             ReadMilkPackStation(line.Object("milkPackStation"), keys, bounds)});
    }
    farm.truck = ReadTruck(top.Object("truck"), keys, bounds);
    farm.fences = ReadFences(top, keys, bounds);
    farm.upgrades = ReadUpgrades(top, bounds);
    farm.hiringPost = ReadHiringPost(top, farm, bounds);
    farm.props = ReadProps(top, bounds);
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
    TextFile::Read read = TextFile::Load(file);
    if (!read.ok) return {std::nullopt, file.string() + ": " + read.error};
    return Parse(read.text, file.string());
}

std::filesystem::path FarmLayout::DefaultFile() { return Assets::File("farm.json"); }
