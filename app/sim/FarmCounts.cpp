/*
 * Turns a save store, the farm file's text and a service journal into plain figures, without
 * writing to any of them. Areas walks the farm JSON for ids and prices, and Read checks that list
 * against the store, so the list has to be built first. ValueReports stands apart and filters the
 * journal alone.
 */
#include "app/sim/FarmCounts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"
#include "sdk/journal/Journal.h"
#include "services/ServiceKeys.h"

FarmCounts FarmCounts::Read(const SaveStore& store, const std::vector<AreaEntry>& areas) {
    FarmCounts counts;
    counts.money = store.GetInt(SaveKeys::MONEY);
    counts.level = store.GetInt(SaveKeys::FAKE_LEVEL, 1);
    counts.workers = store.GetInt(SaveKeys::WORKER);
    // The fallback of 1 makes upgrades() come to 0 on a new store; levels 3 and 2 give 2 + 1 = 3.
    counts.hayLevel = store.GetInt(SaveKeys::HAY_LEVEL, 1);
    counts.increaseLevel = store.GetInt(SaveKeys::INCREASE_LEVEL, 1);
    counts.interstitials = store.GetInt(ServiceKeys::TOTAL_VIEWED_INTERSTITIAL_ADS);
    counts.rewarded = store.GetInt(ServiceKeys::TOTAL_VIEWED_REWARDED_ADS);
    counts.revenue =
        NumberText::ParseGeneral(store.GetString(ServiceKeys::TOTAL_REVENUE, "0")).value_or(0.0);
    for (const AreaEntry& area : areas) {
        // Zero also means "none found yet": closed areas priced 200 and then 120 take the value
        // from 0 to 200 to 120.
        if (store.GetString(area.id) == area.id) {
            ++counts.areas;
        } else if (counts.cheapestClosed == 0 || area.price < counts.cheapestClosed) {
            counts.cheapestClosed = area.price;
        }
    }
    return counts;
}

namespace {

// Deeper than any farm file nests; a hostile file does not run the stack out.
constexpr int MOST_DEPTH = 64;

// Goes depth first, an object before what it holds. This JSON type sorts its keys, so areas inside
// an object come in key order, not in the order of the file.
void Collect(const nlohmann::json& node, std::vector<AreaEntry>& areas, int depth = 0) {
    if (depth > MOST_DEPTH) return;
    if (node.is_object()) {
        auto id = node.find("id");
        if (id != node.end() && id->is_string() && *id != SaveKeys::START) {
            AreaEntry area{id->get<std::string>()};
            auto price = node.find("price");
            // A price that is missing or not a whole number leaves 0.
            if (price != node.end() && price->is_number_integer())
                area.price = price->get<long long>();
            // The first object with an id wins, along with its price; later ones are ignored, so
            // an area is not counted twice.
            bool known = std::any_of(areas.begin(), areas.end(),
                                     [&](const AreaEntry& a) { return a.id == area.id; });
            if (!known) areas.push_back(area);
        }
        for (const auto& [key, value] : node.items())
            if (key != "id") Collect(value, areas, depth + 1);
    } else if (node.is_array()) {
        for (const auto& value : node) Collect(value, areas, depth + 1);
    }
}

}  // namespace

std::vector<AreaEntry> Areas(const std::string& farmFileText) {
    std::vector<AreaEntry> areas;
    nlohmann::json farm = nlohmann::json::parse(farmFileText, nullptr, false);
    if (!farm.is_discarded()) Collect(farm, areas);
    return areas;
}

std::vector<std::string> AreaIds(const std::string& farmFileText) {
    std::vector<std::string> ids;
    for (const AreaEntry& area : Areas(farmFileText)) ids.push_back(area.id);
    return ids;
}

std::vector<nlohmann::ordered_json> ValueReports(const Sdk::Journal& journal) {
    using Json = nlohmann::ordered_json;
    std::vector<Json> reports;
    for (const Sdk::Journal::Entry& entry : journal.entries()) {
        if (entry.service != "attribution" || entry.call != "TrackEvent") continue;
        // The fourth argument is expected to be a list of [name, value] pairs.
        if (entry.args.size() < 4 || !entry.args[3].is_array()) continue;
        Json report = Json::object();
        for (const Json& pair : entry.args[3])
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string())
                report[pair[0].get<std::string>()] = pair[1];
        // The level name must be text because InstallPlay reads it as a string and uses it as a
        // key.
        if (!report.contains("interstitial_count") || !report.contains("level_name") ||
            !report["level_name"].is_string())
            continue;
        report.erase("name");
        reports.push_back(std::move(report));
    }
    return reports;
}
