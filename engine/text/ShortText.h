// The short form of an outside value (from a data file, a setting or a save) for a message:
// a long text is cut and says how long it was, so a hostile value cannot flood the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ShortText {

// The most characters of a value a message shows.
inline constexpr std::size_t MOST = 40;

// `value` when it has at most `most` characters, else its first `most` and "... (N characters)".
std::string Of(std::string_view value, std::size_t most = MOST);

}  // namespace ShortText
