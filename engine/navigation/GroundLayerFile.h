// The tile layers of a bare navigation ground kept in a file, so that runs which build the same
// ground (the simulator's installs of one study) rasterise it once: the first run writes the
// file, the next ones read it. The file names what it was built from (the ground and the mesh's
// settings) and carries a checksum; a file of another ground, or a damaged one, is not used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace GroundLayerFile {

using Layer = std::vector<unsigned char>;  // one tile layer as the tile cache takes it

// The layers kept in `file` when it was written for `recipe`; none when there is no such file,
// it holds another recipe's layers or it is damaged (the last with one warning line).
std::optional<std::vector<Layer>> Read(const std::filesystem::path& file,
                                       const std::string& recipe);
// Keeps `layers` in `file` for `recipe`, replacing it at once (a reader sees the old file or
// the new one, never a part); a file that cannot be written is one warning line.
void Write(const std::filesystem::path& file, const std::string& recipe,
           const std::vector<Layer>& layers);

}  // namespace GroundLayerFile
