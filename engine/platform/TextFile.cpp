#include "engine/platform/TextFile.h"

#include <algorithm>
#include <fstream>

namespace TextFile {

Read Load(const std::filesystem::path& file, std::size_t mostBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {false, {}, "cannot be read"};
    // Read in pieces up to one byte past the cap: a file of exactly the cap is whole, one byte
    // more is not. The size the file system tells is not trusted, since a device or a pipe has
    // none; and a small file costs no more than its own size.
    std::string text;
    constexpr std::size_t PIECE = 64 * 1024;
    while (in && text.size() <= mostBytes) {
        const std::size_t at = text.size();
        text.resize(at + std::min(PIECE, mostBytes + 1 - at));
        in.read(text.data() + at, static_cast<std::streamsize>(text.size() - at));
        text.resize(at + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return {false, {}, "cannot be read"};
    if (text.size() > mostBytes)
        return {false,
                {},
                "is larger than " + std::to_string(mostBytes / 1024) +
                    " KB, more than a data file of the game can be"};
    return {true, std::move(text), {}};
}

}  // namespace TextFile
