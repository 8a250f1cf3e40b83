/*
 * Turns the fields of one JSON object into checked C++ values. Each typed read goes through Find,
 * which notes the key as known and looks it up; a missing key yields the fallback, and a value of
 * the wrong kind or range ends in Fail, which throws. Nested objects get a reader of their own
 * with a longer path and their own set of known keys. Finish compares the object's keys with the
 * noted ones, so it must come after the reads, once for each reader.
 */
#include "sdk/sandbox/FieldReader.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>

#include "engine/data/JsonText.h"
#include "engine/text/ShortText.h"

namespace Sdk {
namespace {

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

// The JSON value is referenced, not copied, so it must stay alive as long as the reader. Anything
// but an object, null included, is refused here, so the other methods can rely on having one.
FieldReader::FieldReader(const nlohmann::json& object, std::string origin, std::string path)
    : object_(object), origin_(std::move(origin)), path_(std::move(path)) {
    if (!object_.is_object()) {
        const std::string where = path_.empty() ? "the top level" : path_;
        throw SandboxConfigError(fmt::format("{}: {} must be an object (found {})", origin_, where,
                                             JsonText::Shown(object_)),
                                 path_);
    }
}

const nlohmann::json* FieldReader::Find(std::string_view key) {
    // Noted even when the key is absent or its value is later refused; Finish relies on this set.
    known_.emplace(key);
    const auto found = object_.find(std::string(key));
    return found == object_.end() ? nullptr : &*found;
}

// With path "ads" and key "rate" this gives "ads.rate"; at the top level the key stands alone.
std::string FieldReader::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void FieldReader::Fail(std::string_view key, const std::string& what,
                       const nlohmann::json& found) const {
    const std::string field = PathOf(key);
    throw SandboxConfigError(
        fmt::format("{}: {} {} (found {})", origin_, field, what, JsonText::Shown(found)), field);
}

// Both bounds are inclusive, and the fallback is returned without a range check. A wrong kind and
// a value out of range fall through to the same complaint.
double FieldReader::Number(std::string_view key, double fallback, double min, double max) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_number()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && number >= min && number <= max) return number;
    }
    Fail(key, fmt::format("must be a number from {} to {}", min, max), *value);
}

std::optional<double> FieldReader::NumberOrNull(std::string_view key,
                                                std::optional<double> fallback, double min,
                                                double max) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    // An explicit null overrides the fallback: with a fallback of 0.5, a missing key gives 0.5 but
    // null gives none.
    if (value->is_null()) return std::nullopt;
    if (value->is_number()) {
        const double number = value->get<double>();
        if (std::isfinite(number) && number >= min && number <= max) return number;
    }
    Fail(key, fmt::format("must be null or a number from {} to {}", min, max), *value);
}

std::int64_t FieldReader::Integer(std::string_view key, std::int64_t fallback, std::int64_t min,
                                  std::int64_t max) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    // The JSON library also counts unsigned values as integers, so this test must come first.
    // Comparing with max before the cast keeps a value above the signed range, such as
    // 9223372036854775808, from wrapping to a negative number.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (max >= 0 && number <= static_cast<std::uint64_t>(max) &&
            static_cast<std::int64_t>(number) >= min)
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= min && number <= max) return number;
    }
    Fail(key, fmt::format("must be a whole number from {} to {}", min, max), *value);
}

std::uint64_t FieldReader::Unsigned(std::string_view key, std::uint64_t fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    // The parser stores -1 as signed and 2.0 as floating point, so both are refused.
    if (value->is_number_unsigned()) return value->get<std::uint64_t>();
    Fail(key, "must be a whole number of 0 or more", *value);
}

bool FieldReader::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    Fail(key, "must be true or false", *value);
}

std::string FieldReader::Text(std::string_view key, std::string fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_string()) return value->get<std::string>();
    Fail(key, "must be a text", *value);
}

std::optional<std::string> FieldReader::TextOrNull(std::string_view key,
                                                   std::optional<std::string> fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    Fail(key, "must be null or a text", *value);
}

// An empty list in the file is a valid value and replaces the fallback; the two are never merged.
std::vector<std::string> FieldReader::TextList(std::string_view key,
                                               std::vector<std::string> fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_array()) Fail(key, "must be a list of texts", *value);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& item = (*value)[i];
        // The index goes into the path, so a wrong third item of "units" is reported as
        // "units[2]".
        if (!item.is_string()) Fail(fmt::format("{}[{}]", key, i), "must be a text", item);
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// As with TextList, a map that is present replaces the whole fallback, and a wrong item is named
// by its key, as in "units.first".
std::map<std::string, std::string> FieldReader::TextMap(
    std::string_view key, std::map<std::string, std::string> fallback) {
    const nlohmann::json* value = Find(key);
    if (!value) return fallback;
    if (!value->is_object()) Fail(key, "must be an object of texts", *value);
    std::map<std::string, std::string> texts;
    for (const auto& [name, item] : value->items()) {
        if (!item.is_string()) Fail(fmt::format("{}.{}", key, name), "must be a text", item);
        texts.emplace(name, item.get<std::string>());
    }
    return texts;
}

// Only a missing key reads as empty; a null is passed on and refused by the constructor.
FieldReader FieldReader::Object(std::string_view key) {
    const nlohmann::json* value = Find(key);
    return FieldReader(value ? *value : EmptyObject(), origin_, PathOf(key));
}

std::optional<FieldReader> FieldReader::ObjectOrNull(std::string_view key) {
    const nlohmann::json* value = Find(key);
    if (!value || value->is_null()) return std::nullopt;
    return FieldReader(*value, origin_, PathOf(key));
}

// Throws at the first unknown key. Nested objects are not searched: each needs Finish on its own
// reader.
void FieldReader::Finish() const {
    for (const auto& [key, value] : object_.items())
        if (!known_.contains(key)) Fail(ShortText::Of(key), "is not a known field", value);
}

}  // namespace Sdk
