// The balance report of a simulation: every figure a game maker tunes prices, timings and ad
// pacing with (wallet, levels, areas, upgrades and workers over play time, ads per session
// and per hour, revenue per player-hour, the lifetime-value reports of levels 1 to 10 as the
// attribution service received them), gathered from the installs' results and written as
// report.json, report.csv and a self-contained report.html. The same results give the same
// bytes: nothing in it depends on the machine, the clock or the folder.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/SimOptions.h"

namespace BalanceReport {

using Json = nlohmann::ordered_json;

// The figures of the installs' results (the installs that failed are left out and counted).
Json Figures(const SimOptions& options, const std::vector<Json>& results, int failed);
// Reads every install's result.json from the simulation's folder.
std::vector<Json> ReadResults(const SimOptions& options, int& failed);

std::string Html(const Json& figures);
// Every figure, one per line: "figure,value", arrays numbered ("timeline.money.p50[3]").
std::string Csv(const Json& figures);
// Writes report.json, report.csv and report.html into the folder.
void Write(const std::filesystem::path& folder, const Json& figures);

// A simulation's figures under the name the comparison gives it.
struct NamedRun {
    std::string name;
    Json figures;
};
// Simulations side by side: the curves of all on one chart each and the figures with the
// change from the first.
std::string CompareHtml(const std::vector<NamedRun>& runs);

}  // namespace BalanceReport
