// Where the game's font (DejaVu Sans Bold, from Debian's fonts-dejavu-core) is found: next to
// the executable first, then in the system's font folder. The one place the window reads it.
#pragma once

#include <filesystem>
#include <optional>

namespace FontFile {

std::optional<std::filesystem::path> Find();

}  // namespace FontFile
