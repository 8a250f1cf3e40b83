// Reads the fields of one JSON object of a configuration file, checking the kind and range of
// each and rejecting keys it does not know; a missing field keeps its default. Every complaint
// is a SandboxConfigError that names the field by its dotted path.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/sandbox/SandboxConfigError.h"

namespace Sdk {

class FieldReader {
public:
    // `origin` names the file in messages; `path` is the object's own dotted path ("" at the top).
    FieldReader(const nlohmann::json& object, std::string origin, std::string path = "");

    double Number(std::string_view key, double fallback, double min, double max);
    // A number, or null for none.
    std::optional<double> NumberOrNull(std::string_view key, std::optional<double> fallback,
                                       double min, double max);
    std::int64_t Integer(std::string_view key, std::int64_t fallback, std::int64_t min,
                         std::int64_t max);
    std::uint64_t Unsigned(std::string_view key, std::uint64_t fallback);
    bool Bool(std::string_view key, bool fallback);
    std::string Text(std::string_view key, std::string fallback);
    // A text, or null for none.
    std::optional<std::string> TextOrNull(std::string_view key,
                                          std::optional<std::string> fallback);
    std::vector<std::string> TextList(std::string_view key, std::vector<std::string> fallback);
    // An object whose values are all texts.
    std::map<std::string, std::string> TextMap(std::string_view key,
                                               std::map<std::string, std::string> fallback);

    // One of the named texts, as its value.
    template <typename E>
    E Choice(std::string_view key, E fallback,
             std::initializer_list<std::pair<std::string_view, E>> options) {
        const nlohmann::json* value = Find(key);
        if (!value) return fallback;
        if (value->is_string())
            for (const auto& [name, option] : options)
                if (value->get<std::string>() == name) return option;
        std::string names;
        for (const auto& option : options)
            names += (names.empty() ? "\"" : ", \"") + std::string(option.first) + "\"";
        Fail(key, "must be one of " + names, *value);
    }

    // The nested object; a missing one reads as empty, so all its fields keep their defaults.
    FieldReader Object(std::string_view key);
    // The nested object, or none when the field is missing or null.
    std::optional<FieldReader> ObjectOrNull(std::string_view key);

    // Call after reading every field: a key that was not read is a mistake in the file.
    void Finish() const;

private:
    const nlohmann::json* Find(std::string_view key);
    std::string PathOf(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& what,
                           const nlohmann::json& found) const;

    const nlohmann::json& object_;
    std::string origin_;
    std::string path_;
    std::set<std::string, std::less<>> known_;
};

}  // namespace Sdk
