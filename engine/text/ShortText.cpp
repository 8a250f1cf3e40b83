/*
 * Returns a value that fits unchanged; a longer one keeps its first `most` chars and gains its
 * full size, so 50 chars with a limit of 40 end in "... (50 characters)".
 */
#include "engine/text/ShortText.h"

namespace ShortText {

std::string Of(std::string_view value, std::size_t most) {
    if (value.size() <= most) return std::string(value);
    return std::string(value.substr(0, most)) + "... (" + std::to_string(value.size()) +
           " characters)";
}

}  // namespace ShortText
