// Reading and showing JSON from outside (data files, settings): a syntax error names its line
// and column, and a value shown in a message is a short form built without walking deep
// nesting, so a hostile file can neither flood the log nor exhaust the stack.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace JsonText {

struct Parsed {
    nlohmann::json value;  // null when `error` is set
    std::string error;     // e.g. "line 3, column 7: syntax error while parsing object ..."
};

// Parses `text`; never throws.
Parsed Parse(std::string_view text);

// At most about ShortText::MOST characters of `value` in JSON form, "..." where cut.
std::string Shown(const nlohmann::json& value);

}  // namespace JsonText
