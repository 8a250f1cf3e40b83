// The balance targets the farm is tuned to: figures of the simulator's report, each with the
// bounds it must keep, read from the targets file beside the farm file and checked against a
// report's figures, so that `farm sim --check` fails when a change breaks the economy.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace BalanceTargets {

using Json = nlohmann::ordered_json;

// One target: a figure of report.json by its dotted name ("balance.lastAreaMinutes") and the
// bounds it must keep (either may be left out).
struct Target {
    std::string name;
    std::string figure;
    std::optional<double> min, max;
};

struct Loaded {
    std::vector<Target> targets;
    double hours = 0;   // the game hours a check plays when --hours is not given
    std::string error;  // empty when the file was read whole
};

// assets/farm-targets.json, beside the shipped farm file.
std::filesystem::path DefaultFile();
Loaded Load(const std::filesystem::path& file);

// Every target's outcome, in the file's order: its name, figure, value (null when the play
// never got that far), bounds and whether it passed.
Json Check(const std::vector<Target>& targets, const Json& figures);
// The bounds in words: "from 150 to 240", "at least 4", "at most 10".
std::string BoundsText(const Json& outcome);
// "<name>: <figure> is <value>, wanted <bounds>" for one target, passed or missed.
std::string OutcomeLine(const Json& outcome);

}  // namespace BalanceTargets
