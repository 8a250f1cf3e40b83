// Reads a whole data file the game takes from outside (the farm layout, the sandbox's and the
// services' settings) into memory, up to a size cap, so that a file that never ends (a link to
// /dev/zero, a runaway download) is refused with a message instead of filling the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace TextFile {

// The most bytes a data file may hold: far above any farm or settings file.
inline constexpr std::size_t MOST_BYTES = 1024 * 1024;

struct Read {
    bool ok = false;
    std::string text;   // the file's bytes, when ok
    std::string error;  // otherwise, in words to follow the file's name
};

// The file's bytes, or why it cannot be read ("cannot be read", "is larger than ...").
Read Load(const std::filesystem::path& file, std::size_t mostBytes = MOST_BYTES);

}  // namespace TextFile
