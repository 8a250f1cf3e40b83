// The balance figures of a simulation, the ones its targets read: when the last area opens,
// how far apart levels come, how long money lies idle with an area still closed, rewarded ads
// in each of the first game hours, and when the third worker comes; with the number helpers
// the report shares.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

namespace BalanceFigures {

using Json = nlohmann::ordered_json;

// The q-th quantile (0 to 1) of the values, between neighbours; 0 when there are none.
double Quantile(std::vector<double> values, double q);
// A figure of a result as a number: the value reports carry numbers as texts, possibly with a
// decimal comma; anything else reads 0.
double Num(const Json& value);
// Point `i` of an install's timeline; a metric that an older result lacks reads 0.
double At(const Json& result, const char* metric, std::size_t i);

// The figures of the installs' results played for `hours` each.
Json Of(const std::vector<Json>& results, double hours);

}  // namespace BalanceFigures
