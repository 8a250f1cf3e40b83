#include "app/sim/FarmCounts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "game/flow/SaveKeys.h"
#include "sdk/journal/Journal.h"

FarmCounts FarmCounts::Read(const SaveStore& store, const std::vector<std::string>& areaIds) {
    FarmCounts counts;
    counts.money = store.GetInt(SaveKeys::MONEY);
    counts.level = store.GetInt(SaveKeys::FAKE_LEVEL, 1);
    counts.workers = store.GetInt(SaveKeys::WORKER);
    counts.hayLevel = store.GetInt(SaveKeys::HAY_LEVEL, 1);
    counts.increaseLevel = store.GetInt(SaveKeys::INCREASE_LEVEL, 1);
    counts.interstitials = store.GetInt(SaveKeys::TOTAL_VIEWED_INTERSTITIAL_ADS);
    counts.rewarded = store.GetInt(SaveKeys::TOTAL_VIEWED_REWARDED_ADS);
    counts.revenue =
        NumberText::ParseGeneral(store.GetString(SaveKeys::TOTAL_REVENUE, "0")).value_or(0.0);
    counts.areas = static_cast<int>(std::count_if(
        areaIds.begin(), areaIds.end(), [&](const std::string& id) { return store.HasKey(id); }));
    return counts;
}

namespace {

void CollectIds(const nlohmann::json& node, std::vector<std::string>& ids) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "id" && value.is_string()) {
                const auto& id = value.get_ref<const std::string&>();
                if (id != SaveKeys::START && std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            } else {
                CollectIds(value, ids);
            }
        }
    } else if (node.is_array()) {
        for (const auto& value : node) CollectIds(value, ids);
    }
}

}  // namespace

std::vector<std::string> AreaIds(const std::string& farmFileText) {
    std::vector<std::string> ids;
    nlohmann::json farm = nlohmann::json::parse(farmFileText, nullptr, false);
    if (!farm.is_discarded()) CollectIds(farm, ids);
    return ids;
}

std::vector<nlohmann::ordered_json> ValueReports(const Sdk::Journal& journal) {
    using Json = nlohmann::ordered_json;
    std::vector<Json> reports;
    for (const Sdk::Journal::Entry& entry : journal.entries()) {
        if (entry.service != "attribution" || entry.call != "TrackEvent") continue;
        if (entry.args.size() < 4 || !entry.args[3].is_array()) continue;
        Json report = Json::object();
        for (const Json& pair : entry.args[3])
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string())
                report[pair[0].get<std::string>()] = pair[1];
        if (!report.contains("interstitial_count") || !report.contains("level_name") ||
            !report["level_name"].is_string())
            continue;
        report.erase("name");
        reports.push_back(std::move(report));
    }
    return reports;
}
