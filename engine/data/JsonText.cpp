#include "engine/data/JsonText.h"

#include "engine/text/ShortText.h"

namespace JsonText {

namespace {

// The longest reason of a syntax error shown; its last token read can be a long text.
constexpr std::size_t LONGEST_REASON = 120;

// Appends the JSON form of `value` to `out` until it is longer than `most`. Each level of
// nesting adds at least one character, so the depth stays below `most`.
void Append(const nlohmann::json& value, std::string& out, std::size_t most) {
    if (out.size() > most) return;
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() > most) return;
            if (!first) out += ',';
            first = false;
            out += nlohmann::json(key).dump();
            out += ':';
            Append(item, out, most);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const nlohmann::json& item : value) {
            if (out.size() > most) return;
            if (!first) out += ',';
            first = false;
            Append(item, out, most);
        }
        out += ']';
    } else {
        out += ShortText::Of(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             most);
    }
}

}  // namespace

Parsed Parse(std::string_view text) {
    try {
        return {nlohmann::json::parse(text), {}};
    } catch (const nlohmann::json::parse_error& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        std::string reason = error.what();
        constexpr std::string_view AT = "parse error at ";
        if (const std::size_t at = reason.find(AT); at != std::string::npos)
            reason = reason.substr(at + AT.size());
        return {nullptr, ShortText::Of(reason, LONGEST_REASON)};
    } catch (const nlohmann::json::out_of_range& error) {
        // "[json.exception.out_of_range.406] number overflow parsing '1E400'": a number beyond
        // the double range raises this, not a parse error.
        std::string reason = error.what();
        if (const std::size_t end = reason.find("] "); end != std::string::npos)
            reason = reason.substr(end + 2);
        return {nullptr, ShortText::Of(reason, LONGEST_REASON)};
    }
}

std::string Shown(const nlohmann::json& value) {
    std::string out;
    Append(value, out, ShortText::MOST);
    if (out.size() > ShortText::MOST) out = out.substr(0, ShortText::MOST) + "...";
    return out;
}

}  // namespace JsonText
