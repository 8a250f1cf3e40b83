#include "app/sim/BalanceFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace BalanceFigures {

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    double at = q * static_cast<double>(values.size() - 1);
    auto below = static_cast<std::size_t>(std::floor(at));
    std::size_t above = std::min(values.size() - 1, below + 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

double Num(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        std::replace(text.begin(), text.end(), ',', '.');
        char* end = nullptr;
        double parsed = std::strtod(text.c_str(), &end);
        return end && *end == '\0' ? parsed : 0.0;
    }
    return 0.0;
}

double At(const Json& result, const char* metric, std::size_t i) {
    const Json& timeline = result["timeline"];
    if (!timeline.contains(metric) || i >= timeline[metric].size()) return 0.0;
    return Num(timeline[metric][i]);
}

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();
constexpr int FIRST_CHAIN_TOP = 3;  // the level reached when the first chain is whole
constexpr int FIRST_HOURS = 3;      // the hours whose rewarded ads are counted one by one

// The median of times where NEVER stands for an install that did not get there: null when
// half the installs or more did not.
Json MedianOrNever(std::vector<double> values) {
    if (values.empty()) return nullptr;
    std::sort(values.begin(), values.end());
    double at = 0.5 * static_cast<double>(values.size() - 1);
    auto below = static_cast<std::size_t>(std::floor(at));
    std::size_t above = std::min(values.size() - 1, below + 1);
    double weight = at - static_cast<double>(below);
    if (values[below] == NEVER || (weight > 0 && values[above] == NEVER)) return nullptr;
    if (weight == 0) return values[below];
    return values[below] + (values[above] - values[below]) * weight;
}

// Seconds from the start of play until the install reached `level`, or NEVER.
double SecondsTo(const Json& result, int level) {
    const Json& reached = result["levelReached"];
    const std::string key = std::to_string(level);
    return reached.contains(key) ? Num(reached[key]) : NEVER;
}

// The longest run of minutes in which an area was still closed and the wallet held more than
// three times the cheapest closed price: money with nothing to spend it on.
double LongestRichMinutes(const Json& result) {
    int longest = 0, run = 0;
    for (std::size_t i = 0; i < result["timeline"]["minute"].size(); ++i) {
        const double cheapest = At(result, "cheapestClosed", i);
        const bool rich = cheapest > 0 && At(result, "money", i) > 3 * cheapest;
        run = rich ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Game minutes until the install had `workers` workers, or NEVER.
double MinutesToWorkers(const Json& result, int workers) {
    for (std::size_t i = 0; i < result["timeline"]["minute"].size(); ++i)
        if (At(result, "workers", i) >= workers) return Num(result["timeline"]["minute"][i]);
    return NEVER;
}

// Rewarded ads the install watched in game hour `hour` (from 0), read from the minute marks.
double RewardedInHour(const Json& result, int hour) {
    const Json& minutes = result["timeline"]["minute"];
    double start = 0, end = -1;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        if (Num(minutes[i]) == 60.0 * hour) start = At(result, "rewarded", i);
        if (Num(minutes[i]) == 60.0 * (hour + 1)) end = At(result, "rewarded", i);
    }
    return end - start;
}

// The median step into each level from the one before, in seconds, and the shortest of them
// after the first chain (null when there is none).
std::pair<Json, Json> LevelSteps(const std::vector<Json>& results) {
    int top = 1;
    for (const Json& r : results)
        for (const auto& [level, seconds] : r["levelReached"].items())
            top = std::max(top, std::stoi(level));
    Json steps = Json::array();
    Json shortest = nullptr;
    for (int level = 3; level <= top; ++level) {
        std::vector<double> gaps;
        for (const Json& r : results)
            if (SecondsTo(r, level) != NEVER && SecondsTo(r, level - 1) != NEVER)
                gaps.push_back(SecondsTo(r, level) - SecondsTo(r, level - 1));
        const double gap = Quantile(gaps, 0.5);
        steps.push_back(Json{{"level", level}, {"seconds", gap}});
        // Levels 2 and 3 are the first chain's two areas, bought together from the start money
        // as the first-run tour shows them; the steps that count come after.
        if (level > FIRST_CHAIN_TOP && (shortest.is_null() || gap < shortest.get<double>()))
            shortest = gap;
    }
    return {steps, shortest};
}

// The median rewarded ads watched in each of the first game hours played whole, and the
// fewest of them (null when not one hour was played).
std::pair<Json, Json> RewardedByHour(const std::vector<Json>& results, double hours) {
    Json byHour = Json::array();
    Json fewest = nullptr;
    std::vector<double> watched(results.size());
    for (int hour = 0; hour < std::min(FIRST_HOURS, static_cast<int>(std::floor(hours))); ++hour) {
        for (std::size_t i = 0; i < results.size(); ++i)
            watched[i] = RewardedInHour(results[i], hour);
        const double median = Quantile(watched, 0.5);
        byHour.push_back(median);
        if (fewest.is_null() || median < fewest.get<double>()) fewest = median;
    }
    return {byHour, fewest};
}

}  // namespace

Json Of(const std::vector<Json>& results, double hours) {
    std::vector<double> lastArea, thirdWorker, rich;
    int within3 = 0, within5 = 0;
    for (const Json& r : results) {
        const double last = SecondsTo(r, r.value("areaCount", 0) + 1);
        lastArea.push_back(last / 60.0);
        within3 += last <= 3 * 3600.0 ? 1 : 0;
        within5 += last <= 5 * 3600.0 ? 1 : 0;
        thirdWorker.push_back(MinutesToWorkers(r, 3));
        rich.push_back(LongestRichMinutes(r));
    }
    const auto [steps, shortest] = LevelSteps(results);
    const auto [byHour, fewest] = RewardedByHour(results, hours);
    const Json last = MedianOrNever(lastArea), worker = MedianOrNever(thirdWorker);
    const double installs = results.empty() ? 1.0 : static_cast<double>(results.size());
    return Json{
        {"lastAreaMinutes", last},
        {"allAreasWithin3Hours", within3 / installs},
        {"allAreasWithin5Hours", within5 / installs},
        {"levelStepSeconds", steps},
        {"shortestLevelStepSeconds", shortest},
        {"longestRichMinutes", Quantile(rich, 0.5)},
        {"rewardedByHour", byHour},
        {"fewestRewardedInAnHour", fewest},
        {"thirdWorkerMinutes", worker},
        {"thirdWorkerAheadOfLastAreaMinutes", last.is_number() && worker.is_number()
                                                  ? Json(last.get<double>() - worker.get<double>())
                                                  : Json(nullptr)},
    };
}

}  // namespace BalanceFigures
