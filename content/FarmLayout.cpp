/*
 * Turns a farm file into a FarmLayout, or into an error text that names the source. Load reads the
 * file and Parse its JSON; ReadFarm then fills the layout through tables that pair each field with
 * the rule that reads and checks it. It goes in two passes, because the ground must be known
 * before the limits for everything else can be worked out. One SaveKeyCheck runs through the whole
 * second pass, so a save key can't be used twice anywhere on the farm. A refused field ends the
 * read as a FieldReader::Fault, which Parse turns into the error.
 */
#include "content/FarmLayout.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/data/FieldTable.h"
#include "engine/data/JsonText.h"
#include "engine/platform/Assets.h"
#include "engine/platform/TextFile.h"
#include "engine/text/ShortText.h"
#include "game/flow/SaveKeys.h"
#include "game/production/ProduceObject.h"
#include "services/ServiceKeys.h"

namespace {

using Fields::Among;
using Fields::Nested;
using Fields::Of;
using Fields::Rule;
using Box = FieldReader::Box;
using F = FarmLayout;

// The file's limit on held products and the most that a producer saves must change together;
// raising one alone stops the build.
static_assert(FarmLayout::MOST_HELD == ProduceObject::MOST_SAVED_PRODUCTS);

// Looks through the keys of both the game and the services, as a station under either would share
// its key with another value.
bool IsFixedKey(std::string_view key) {
    auto in = [key](const auto& keys) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    return in(SaveKeys::ALL) || in(ServiceKeys::ALL);
}

// Every producer and pile keeps its count under its own key, apart from the fixed keys.
class SaveKeyCheck {
public:
    // The rule of a save key field; `startAllowed`: a pay-in area may be the one named "Start",
    // open from the first run.
    auto Key(bool startAllowed = false) {
        // The rule keeps a pointer to this check, so the check must outlive each table its rules
        // are put in.
        return [this, startAllowed](const FieldReader& reader, std::string_view field) {
            return Take(reader, field, startAllowed);
        };
    }

private:
    // A pay-in area named "Start" passes the first test but is still recorded, so a second "Start"
    // is refused as taken. As the key of a producer or a money pile, "Start" is refused at once.
    std::string Take(const FieldReader& reader, std::string_view field, bool startAllowed) {
        std::string key = reader.Text(field);
        if (IsFixedKey(key) && !(startAllowed && key == SaveKeys::START))
            reader.Fail(field, "\"" + ShortText::Of(key) + "\" is a key the game keeps for itself");
        // insert reports false when the key is already there, so this one call both looks and
        // records.
        if (!taken_.insert(key).second)
            reader.Fail(field,
                        "\"" + ShortText::Of(key) + "\" is already the key of another station");
        return key;
    }

    // Producers, money piles and pay-in areas share this one set, so a fence's id can't equal a
    // producer's key either.
    std::set<std::string> taken_;
};

// Where things may stand and how large they may be, from the ground read first.
struct Bounds {
    Box farm;          // every station, pad, fence, prop, farmer and waypoint
    glm::vec2 ground;  // no trigger or fence is larger than the ground
};

Bounds BoundsOf(const FarmLayout::Ground& ground) {
    // Half the ground plus the margin on each side; the ground's size.y runs along z. A ground 40
    // wide with its middle at x = 10 allows x from -10 to 30, widened by FARM_MARGIN at both ends.
    // Height is counted from the ground's own y, MOST_HEIGHT up and down.
    const glm::vec3 reach(0.5f * ground.size.x + FarmLayout::FARM_MARGIN, FarmLayout::MOST_HEIGHT,
                          0.5f * ground.size.y + FarmLayout::FARM_MARGIN);
    // The box carries its limits in words too, for the message when a point lies outside. The
    // margin is formatted in, so the text follows the constant.
    return {{ground.position - reach, ground.position + reach,
             fmt::format("on the farm's ground or within {} m of it", FarmLayout::FARM_MARGIN)},
            ground.size};
}

// A slot of a grid or a stack, from its station or the player.
const Box& Offsets() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid for the rules made from it.
    static const Box box{glm::vec3(-FarmLayout::MOST_OFFSET), glm::vec3(FarmLayout::MOST_OFFSET),
                         fmt::format("within {} m of its holder", FarmLayout::MOST_OFFSET)};
    return box;
}

// The seconds between two steps of a station.
float ReadTime(const FieldReader& reader, std::string_view field) {
    // The rule takes only an upper limit, so the lower one is tested after it. SHORTEST_TIME
    // itself passes.
    float seconds = reader.Positive(field, FarmLayout::LONGEST_TIME);
    if (seconds < FarmLayout::SHORTEST_TIME)
        reader.Fail(field, fmt::format("must be at least {}", FarmLayout::SHORTEST_TIME));
    return seconds;
}

// How many values a list of one per product kind holds.
constexpr std::size_t KINDS = PRODUCER_KINDS.size();

// A list read by `rule` of one value per product kind, in the kinds' order.
template <typename ListRule>
auto PerKind(ListRule rule) {
    // Wraps a list rule into one that gives a PerProduct. The wrapped rule must see to it that the
    // list has KINDS entries, because they are picked below without a check of the length.
    return [rule](const FieldReader& reader, std::string_view field) {
        auto list = rule(reader, field);
        PerProduct<typename decltype(list)::value_type> values;
        // The kind's number is the index, so the file's first value goes to the kind numbered 0.
        // Reordering the kinds changes what existing farm files mean.
        for (ProducerKind kind : PRODUCER_KINDS)
            values[kind] = list[static_cast<std::size_t>(kind)];
        return values;
    };
}

FieldTable<F::Ground> GroundFields() {
    // The ground has a box of its own around the world's origin, since the farm's box is worked
    // out from the ground and doesn't exist yet.
    const Box world{glm::vec3(-F::MOST_GROUND_REACH), glm::vec3(F::MOST_GROUND_REACH),
                    fmt::format("within {} m of the world's middle", F::MOST_GROUND_REACH)};
    return {Of("position", &F::Ground::position, Rule(&FieldReader::Vec3, world)),
            Of("size", &F::Ground::size, Rule(&FieldReader::Size, glm::vec2(F::MOST_GROUND)))};
}

FieldTable<F::Product> ProductFields() {
    return {Of("size", &F::Product::size, Rule(&FieldReader::PositiveVec3, F::MOST_PRODUCT))};
}

FieldTable<F::Products> ProductsFields() {
    return {Nested("hayBale", &F::Products::hayBale, ProductFields()),
            Nested("milkCrate", &F::Products::milkCrate, ProductFields()),
            Nested("milkPack", &F::Products::milkPack, ProductFields()),
            Nested("money", &F::Products::money, ProductFields())};
}

FieldTable<F::Player> PlayerFields(const Bounds& bounds) {
    using P = F::Player;
    // The two Checks stand after the fields they look at, because they test values already in the
    // player. With 3 characters, charSelect may be 0 to 2: a 3 may pass its own rule, whose limit
    // is the most characters a farm can have, but not the Check.
    return {
        Of("position", &P::position, Rule(&FieldReader::Vec3, bounds.farm)),
        Of("radius", &P::radius, Rule(&FieldReader::Positive, F::MOST_RADIUS)),
        Of("mSpeed", &P::mSpeed, Rule(&FieldReader::Positive, F::MOST_SPEED)),
        Of("minimumJoystick", &P::minimumJoystick, Rule(&FieldReader::NotNegative, 1.0f)),
        Fields::Check<P>("minimumJoystick", "must be below 1",
                         [](const P& player) { return player.minimumJoystick < 1.0f; }),
        Of("characters", &P::characters, Rule(&FieldReader::Count, 1, F::MOST_CHARACTERS)),
        Of("charSelect", &P::charSelect, Rule(&FieldReader::Int, 0, F::MOST_CHARACTERS)),
        Fields::Check<P>("charSelect", "must be the index of one of the characters",
                         [](const P& player) { return player.charSelect < player.characters; }),
        Of("yPos", &P::yPos, PerKind(Rule(&FieldReader::Numbers, KINDS, 0.0f, F::MOST_LAYER))),
        Of("pos", &P::pos, PerKind(Rule(&FieldReader::Points, KINDS, KINDS, Offsets()))),
        Of("maximumProducts", &P::maximumProducts,
           PerKind(Rule(&FieldReader::Ints, KINDS, 1, F::MOST_CARRIED))),
        Of("milkPackScale", &P::milkPackScale, Rule(&FieldReader::PositiveVec3, F::MOST_PRODUCT)),
    };
}

FieldTable<F::Area> AreaFields(const Bounds& bounds) {
    return {Of("position", &F::Area::position, Rule(&FieldReader::Vec3, bounds.farm)),
            Of("trigger", &F::Area::trigger, Rule(&FieldReader::Size, bounds.ground))};
}

FieldTable<F::Grid> GridFields() {
    // At least one slot is required, so a grid is never empty. Slots are offsets from the holder
    // and are held to MOST_OFFSET, not to the farm's box.
    return {Of("pos", &F::Grid::pos,
               Rule(&FieldReader::Points, std::size_t{1}, FieldReader::MOST_POINTS, Offsets())),
            Of("yPos", &F::Grid::yPos, Rule(&FieldReader::NotNegative, F::MOST_LAYER))};
}

FieldTable<F::PayIn> PayInFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // Here alone "Start" is allowed as a key. A price of 0 is accepted. Among takes no field name:
    // the pad's position and trigger stand beside id and price in the same object, while Nested
    // reads an object of its own under its name.
    return {Of("id", &F::PayIn::id, keys.Key(true)),
            Of("price", &F::PayIn::price, Rule(&FieldReader::Int, 0, F::MOST_MONEY)),
            Among(&F::PayIn::pad, AreaFields(bounds))};
}

FieldTable<F::Producer> ProducerFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // The area's and the grid's fields lie flat beside maxProduct and idForSave, so their names
    // must not clash.
    return {Among(&F::Producer::area, AreaFields(bounds)), Among(&F::Producer::grid, GridFields()),
            Of("maxProduct", &F::Producer::maxProduct, Rule(&FieldReader::Count, 1, F::MOST_HELD)),
            Of("idForSave", &F::Producer::idForSave, keys.Key())};
}

FieldTable<F::HayProducer> HayProducerFields(const Bounds& bounds, SaveKeyCheck& keys) {
    using H = F::HayProducer;
    // Takes two save keys, the producer's idForSave and the pay-in area's id, which must differ
    // from each other as well.
    return {Among(&H::producer, ProducerFields(bounds, keys)),
            Of("timeToSpawn", &H::timeToSpawn, ReadTime),
            Of("farmer", &H::farmer, Rule(&FieldReader::Vec3, bounds.farm)),
            Nested("payIn", &H::payIn, PayInFields(bounds, keys))};
}

FieldTable<F::InputStation> InputStationFields(const Bounds& bounds, SaveKeyCheck& keys) {
    using S = F::InputStation;
    // The area and grid here are the station's own, where goods are brought in. Those of its
    // output are read again inside "producer", with a place and slots of their own.
    return {Among(&S::area, AreaFields(bounds)),
            Among(&S::grid, GridFields()),
            Of("destroyTime", &S::destroyTime, ReadTime),
            Of("max", &S::max, Rule(&FieldReader::Count, 1, F::MOST_HELD)),
            Nested("producer", &S::producer, ProducerFields(bounds, keys)),
            Nested("payIn", &S::payIn, PayInFields(bounds, keys))};
}

FieldTable<F::MilkCrateStation> MilkCrateStationFields(const Bounds& bounds, SaveKeyCheck& keys) {
    return {Among(&F::MilkCrateStation::station, InputStationFields(bounds, keys)),
            Of("farmer", &F::MilkCrateStation::farmer, Rule(&FieldReader::Vec3, bounds.farm))};
}

FieldTable<F::Line> LineFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // One line uses six save keys, a producer's and a pay-in area's for each of its three
    // stations, so a farm of two lines needs twelve different ones.
    return {Nested("hayProducer", &F::Line::hayProducer, HayProducerFields(bounds, keys)),
            Nested("milkCrateStation", &F::Line::milkCrateStation,
                   MilkCrateStationFields(bounds, keys)),
            Nested("milkPackStation", &F::Line::milkPackStation, InputStationFields(bounds, keys))};
}

FieldTable<F::MoneyPile> MoneyPileFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // moneyID goes through the same check as the producers' keys, without the exception for
    // "Start".
    return {Among(&F::MoneyPile::area, AreaFields(bounds)),
            Among(&F::MoneyPile::grid, GridFields()),
            Of("moneyID", &F::MoneyPile::moneyID, keys.Key())};
}

FieldTable<F::Truck> TruckFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // The truck itself has no save key; its money pile, nested with its own area and grid, brings
    // one.
    return {Among(&F::Truck::area, AreaFields(bounds)), Among(&F::Truck::grid, GridFields()),
            Of("max", &F::Truck::max, Rule(&FieldReader::Count, 1, F::MOST_HELD)),
            Nested("moneyPile", &F::Truck::moneyPile, MoneyPileFields(bounds, keys))};
}

FieldTable<F::Fence> FenceFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // A fence has a size but no trigger of its own; the trigger belongs to the pad in its payIn.
    return {Of("position", &F::Fence::position, Rule(&FieldReader::Vec3, bounds.farm)),
            Of("size", &F::Fence::size, Rule(&FieldReader::Size, bounds.ground)),
            Nested("payIn", &F::Fence::payIn, PayInFields(bounds, keys))};
}

// A kind read by its name in `names`, the kinds' names in their order.
template <typename Kind, std::size_t N>
auto KindNamed(const std::array<std::string_view, N>& names) {
    // Keeps a reference to `names`, so the array must outlive the rule, as the namespace constants
    // passed here do. The name's index becomes the kind, so the second name gives the kind
    // numbered 1 and both orders must agree.
    return [&names](const FieldReader& reader, std::string_view field) {
        return static_cast<Kind>(reader.OneOf(field, names));
    };
}

FieldTable<F::UpgradeStation> UpgradeFields(const Bounds& bounds) {
    return {Of("kind", &F::UpgradeStation::kind, KindNamed<UpgradeKind>(UPGRADE_KIND_NAMES)),
            Among(&F::UpgradeStation::area, AreaFields(bounds))};
}

// The ids of the pay-in areas that open a station: the only ones a hire may wait for.
std::set<std::string> StationAreas(const FarmLayout& farm) {
    // Collects three ids per line and leaves out the fences', which are pay-in areas too but open
    // no station. It needs the lines to have been read: with none, the set is empty.
    std::set<std::string> ids;
    for (const FarmLayout::Line& line : farm.lines)
        ids.insert({line.hayProducer.payIn.id, line.milkCrateStation.station.payIn.id,
                    line.milkPackStation.payIn.id});
    return ids;
}

// The least and the most seconds a worker waits at a waypoint, the shorter first.
glm::vec2 ReadDwell(const FieldReader& reader, std::string_view field) {
    // Two equal numbers pass and give a fixed pause: [3, 3] is accepted, [5, 2] refused.
    std::vector<float> dwell = reader.Numbers(field, 2, 0.0f, FarmLayout::LONGEST_TIME);
    if (dwell[1] < dwell[0]) reader.Fail(field, "must give the shorter pause first");
    return {dwell[0], dwell[1]};
}

FieldTable<F::Worker> WorkerFields(const Bounds& bounds, std::set<std::string> areas) {
    // The rule owns its set of ids, so it doesn't depend on the caller's set staying alive. An id
    // that is a valid save key but names a fence is refused here.
    auto hireAfter = [areas = std::move(areas)](const FieldReader& reader, std::string_view field) {
        std::vector<std::string> ids = reader.Texts(field, 3);
        for (const std::string& id : ids)
            if (!areas.contains(id))
                reader.Fail(field, "\"" + id + "\" is not the id of a station's pay-in area");
        return ids;
    };
    return {
        Of("route", &F::Worker::route,
           Rule(&FieldReader::Points, std::size_t{1}, std::size_t{F::MOST_WAYPOINTS}, bounds.farm)),
        Of("dwell", &F::Worker::dwell, ReadDwell),
        Of("speed", &F::Worker::speed, Rule(&FieldReader::Positive, F::MOST_SPEED)),
        Of("hireAfter", &F::Worker::hireAfter, hireAfter)};
}

FieldTable<F::HiringPost> HiringPostFields(const Bounds& bounds, std::set<std::string> areas) {
    // The post's own area stands beside the list of workers, and all the workers are checked
    // against the same set of ids.
    return {Among(&F::HiringPost::area, AreaFields(bounds)),
            Fields::List("workers", &F::HiringPost::workers, F::MOST_WORKERS,
                         WorkerFields(bounds, std::move(areas)))};
}

FieldTable<F::Prop> PropFields(const Bounds& bounds) {
    // Props have no trigger and no save key, so this table needs no SaveKeyCheck.
    return {Of("kind", &F::Prop::kind, KindNamed<PropKind>(PROP_KIND_NAMES)),
            Of("position", &F::Prop::position, Rule(&FieldReader::Vec3, bounds.farm))};
}

// A farm file from before the lines were one list names its first line at the top level.
void RefuseOldLines(const FieldReader& reader, const FarmLayout& /*farm*/) {
    // One of these names at the top level is enough to refuse the file. The layout isn't looked
    // at, but the parameter is there because a table entry is called with both.
    for (std::string_view old : {"hayProducer", "milkCrateStation", "milkPackStation", "moreLines"})
        if (reader.Find(old))
            reader.Fail(old,
                        "is of an older farm file: the production lines are now one list, "
                        "\"lines\", each with its hayProducer, milkCrateStation and "
                        "milkPackStation (the first line, then those of moreLines)");
}

// The farm's fields after the ground, whose size bounds where everything else may stand.
FieldTable<FarmLayout> FarmFields(const Bounds& bounds, SaveKeyCheck& keys) {
    // The hiring post's workers wait for the stations' pay-in areas, read before it.
    auto hiringPost = [bounds](const FieldReader& reader, FarmLayout& farm) {
        // This table is built when the entry runs, not with the list below. Built earlier,
        // StationAreas would see a farm without lines, and each id in a worker's hireAfter would
        // be refused.
        Fields::Read(reader.Object("hiringPost"), HiringPostFields(bounds, StationAreas(farm)),
                     farm.hiringPost);
    };
    // Entries run in this order. RefuseOldLines comes first, so an older file gets its own message
    // rather than a complaint about a missing field. The lines come before the hiring post, which
    // takes their pay-in ids.
    return {RefuseOldLines,
            Nested("products", &F::products, ProductsFields()),
            Nested("player", &F::player, PlayerFields(bounds)),
            Fields::List("lines", &F::lines, F::MOST_LINES, LineFields(bounds, keys)),
            Fields::Check<FarmLayout>("lines", "must hold at least one production line",
                                      [](const FarmLayout& farm) { return !farm.lines.empty(); }),
            Nested("truck", &F::truck, TruckFields(bounds, keys)),
            Fields::List("fences", &F::fences, F::MOST_FENCES, FenceFields(bounds, keys)),
            Fields::List("upgrades", &F::upgrades, F::MOST_UPGRADES, UpgradeFields(bounds)),
            hiringPost,
            Fields::List("props", &F::props, F::MOST_PROPS, PropFields(bounds))};
}

FarmLayout ReadFarm(const FieldReader& top) {
    FarmLayout farm;
    // The first pass reads just the start money and the ground, as BoundsOf below needs the
    // ground's final values.
    Fields::ReadEntries(
        top,
        {Of("startMoney", &F::startMoney, Rule(&FieldReader::Int, 0, F::MOST_MONEY)),
         Nested("ground", &F::ground, GroundFields())},
        farm);
    // Made anew for each read, so loading a farm twice doesn't find its own keys taken. It stands
    // outside the next statement because the rules in that table point to it.
    SaveKeyCheck keys;
    Fields::Read(top, FarmFields(BoundsOf(farm.ground), keys), farm);
    return farm;
}

}  // namespace

// Gives either a layout with an empty error or no layout with an error that starts with `source`,
// such as "farm.json: must hold one JSON object". Faults of the reader are caught here; other
// exceptions, such as running out of memory, pass on to the caller.
LoadedFarmLayout FarmLayout::Parse(std::string_view text, std::string_view source) {
    const std::string prefix = std::string(source) + ": ";
    JsonText::Parsed parsed = JsonText::Parse(text);
    if (!parsed.error.empty()) return {std::nullopt, prefix + "is not valid JSON: " + parsed.error};
    const nlohmann::json& document = parsed.value;
    // Valid JSON can also be a list or a bare number, which has no fields to read.
    if (!document.is_object()) return {std::nullopt, prefix + "must hold one JSON object"};
    try {
        // A fault leaves ReadFarm before it returns, so a half-filled farm is dropped and not
        // handed out.
        return {ReadFarm(FieldReader(document, "")), ""};
    } catch (const FieldReader::Fault& fault) {
        return {std::nullopt, prefix + fault.what()};
    }
}

// A file that can't be read gives the same kind of result as a broken one, so callers have one
// case to handle. The path goes along as the source and heads Parse's errors too.
LoadedFarmLayout FarmLayout::Load(const std::filesystem::path& file) {
    TextFile::Read read = TextFile::Load(file);
    if (!read.ok) return {std::nullopt, file.string() + ": " + read.error};
    return Parse(read.text, file.string());
}

std::filesystem::path FarmLayout::DefaultFile() { return Assets::File("farm.json"); }
