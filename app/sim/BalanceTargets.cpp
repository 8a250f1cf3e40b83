/*
 * Reads a JSON file of named bounds and compares each one with a number looked up in a report.
 * Load takes the file whole or not at all, leaving a sentence in the error when something is
 * wrong. Check turns the loaded targets and the figures into one JSON outcome per target, and
 * BoundsText and OutcomeLine put such an outcome into words, so they depend on the keys Check
 * writes. No state is kept between calls.
 */
#include "app/sim/BalanceTargets.h"

#include <spdlog/fmt/fmt.h>

#include "app/sim/SvgChart.h"
#include "engine/platform/Assets.h"
#include "engine/platform/TextFile.h"

namespace BalanceTargets {
namespace {

// A bound of the target, when it has one; a bound that is not a number is an error.
std::optional<double> Bound(const Json& target, const char* key, std::string& error) {
    // A missing bound and a bad one both come back as nullopt; only the error text tells them
    // apart. A key holding null counts as present, so it is an error, not an open side.
    if (!target.contains(key)) return std::nullopt;
    if (!target[key].is_number()) {
        error = fmt::format("\"{}\" must be a number", key);
        return std::nullopt;
    }
    return target[key].get<double>();
}

// Returns the end of a sentence that Load begins with "targets[2] ", or an empty text for a good
// entry. On failure the target may be half filled, and Load drops it.
std::string ReadTarget(const Json& entry, Target& target) {
    if (!entry.is_object()) return "must be an object";
    if (!entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty())
        return "needs a \"name\" text";
    target.name = entry["name"].get<std::string>();
    if (!entry.contains("figure") || !entry["figure"].is_string() ||
        entry["figure"].get<std::string>().empty())
        return "needs a \"figure\" text";
    target.figure = entry["figure"].get<std::string>();
    std::string error;
    target.min = Bound(entry, "min", error);
    target.max = Bound(entry, "max", error);
    // Has to come before the test for missing bounds: an entry whose only bound is the text "4"
    // would otherwise be reported as having none.
    if (!error.empty()) return error;
    if (!target.min && !target.max) return "needs \"min\", \"max\" or both";
    // Equal bounds are allowed and ask for exactly that value.
    if (target.min && target.max && *target.min > *target.max)
        return "has its \"min\" above its \"max\"";
    return {};
}

// The figure by its dotted name, or null when the report has no such number.
Json FigureOf(const Json& figures, const std::string& name) {
    const Json* node = &figures;
    std::size_t from = 0;
    // Takes one key per round: "balance.lastAreaMinutes" looks up "balance", moves to position 8,
    // looks up "lastAreaMinutes" and stops, as no dot follows.
    while (from <= name.size()) {
        std::size_t dot = name.find('.', from);
        std::string key = name.substr(from, dot == std::string::npos ? dot : dot - from);
        // Only objects are stepped into. The numbered form of the CSV is not understood here:
        // "p50[3]" is looked up as a key of that very spelling.
        if (!node->is_object() || !node->contains(key)) return nullptr;
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return node->is_number() ? *node : Json(nullptr);
}

}  // namespace

std::filesystem::path DefaultFile() { return Assets::File("farm-targets.json"); }

Loaded Load(const std::filesystem::path& file) {
    Loaded loaded;
    const TextFile::Read read = TextFile::Load(file);
    if (!read.ok) {
        loaded.error = "The targets file " + file.string() + " " + read.error;
        return loaded;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which is tested
    // below.
    const Json json = Json::parse(read.text, nullptr, false);
    // Entries read before the bad one are cleared too, so a caller cannot check against part of a
    // list.
    auto fail = [&](const std::string& why) {
        loaded.targets.clear();
        loaded.error = "The targets file " + file.string() + ": " + why;
        return loaded;
    };
    if (json.is_discarded() || !json.is_object()) return fail("is not a JSON object");
    if (json.contains("hours")) {
        // Zero is refused, so hours left at 0 can only mean that the file gives none.
        if (!json["hours"].is_number() || !(json["hours"].get<double>() > 0) ||
            json["hours"].get<double>() > 10000)
            return fail("\"hours\" must be above 0 and at most 10000");
        loaded.hours = json["hours"].get<double>();
    }
    if (!json.contains("targets") || !json["targets"].is_array() || json["targets"].empty())
        return fail("needs a \"targets\" list");
    for (std::size_t i = 0; i < json["targets"].size(); ++i) {
        Target target;
        if (std::string why = ReadTarget(json["targets"][i], target); !why.empty())
            return fail(fmt::format("targets[{}] {}", i, why));
        loaded.targets.push_back(std::move(target));
    }
    return loaded;
}

Json Check(const std::vector<Target>& targets, const Json& figures) {
    Json outcomes = Json::array();
    for (const Target& target : targets) {
        const Json value = FigureOf(figures, target.figure);
        bool pass = value.is_number();
        // Both bounds are inclusive, and a missing figure has already failed. With 150 to 240, a
        // value of 240 passes, 260 fails the second test, and 100 fails the first and skips the
        // second.
        if (pass && target.min) pass = value.get<double>() >= *target.min;
        if (pass && target.max) pass = value.get<double>() <= *target.max;
        Json outcome{{"name", target.name}, {"figure", target.figure}, {"value", value}};
        // An open side is written as null rather than left out, because BoundsText indexes a const
        // object, where a missing key is not allowed.
        outcome["min"] = target.min ? Json(*target.min) : Json(nullptr);
        outcome["max"] = target.max ? Json(*target.max) : Json(nullptr);
        outcome["pass"] = pass;
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

// Expects at least one bound, which ReadTarget ensures; with neither, the text would end after "at
// most".
std::string BoundsText(const Json& outcome) {
    const bool low = outcome["min"].is_number(), high = outcome["max"].is_number();
    const std::string min = low ? SvgChart::Number(outcome["min"].get<double>()) : "";
    const std::string max = high ? SvgChart::Number(outcome["max"].get<double>()) : "";
    if (low && high) return "from " + min + " to " + max;
    return low ? "at least " + min : "at most " + max;
}

std::string OutcomeLine(const Json& outcome) {
    const Json& value = outcome["value"];
    return fmt::format("{}: {} is {}, wanted {}", outcome["name"].get<std::string>(),
                       outcome["figure"].get<std::string>(),
                       value.is_number() ? SvgChart::Number(value.get<double>())
                                         : std::string("not reached in the played time"),
                       BoundsText(outcome));
}

}  // namespace BalanceTargets
