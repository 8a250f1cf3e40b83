#include "engine/platform/TextFile.h"

#include <fstream>

namespace TextFile {

Read Load(const std::filesystem::path& file, std::size_t mostBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, {}, "cannot be read"};
    // Read one byte past the cap: a file of exactly the cap is whole, one byte more is not.
    // The size the file system tells is not trusted, since a device or a pipe has none.
    std::string text(mostBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return {false, {}, "cannot be read"};
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > mostBytes)
        return {false,
                {},
                "is larger than " + std::to_string(mostBytes / 1024) +
                    " KB, more than a data file of the game can be"};
    text.resize(got);
    return {true, std::move(text), {}};
}

}  // namespace TextFile
