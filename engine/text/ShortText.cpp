#include "engine/text/ShortText.h"

namespace ShortText {

std::string Of(std::string_view value) {
    if (value.size() <= MOST) return std::string(value);
    return std::string(value.substr(0, MOST)) + "... (" + std::to_string(value.size()) +
           " characters)";
}

}  // namespace ShortText
