/*
 * Packs tile layers, with the text they were built from, into one checksummed run of bytes, and
 * unpacks them with each length checked. Write lays numbers down with Put and Reader::Number takes
 * them back in the same byte order, so the two must change together. Read proves the checksum
 * before it believes a length, then compares the recipe, then takes the layers. A failure at any
 * of these steps gives no layers at all, not the part read so far.
 */
#include "engine/navigation/GroundLayerFile.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/platform/TextFile.h"

namespace GroundLayerFile {
namespace {

// The file: this opening line, the recipe's length and bytes, the layer count, each layer's
// length and bytes, then the checksum of everything before it.
constexpr std::string_view OPENING = "farm ground layers 1\n";
// Far above the layers of the largest ground a farm file may set (about 3 MB).
constexpr std::size_t MOST_BYTES = 64 * 1024 * 1024;

std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t sum = 14695981039346656037ULL;  // FNV-1a
    for (char byte : bytes) {
        sum ^= static_cast<unsigned char>(byte);
        sum *= 1099511628211ULL;
    }
    return sum;
}

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes becomes 2, 1, 0, 0. Bits
// above the given width are dropped.
void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads the file's parts front to back; any read past the end fails the whole file.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Take(std::size_t count, std::string_view& part) {
        // `at_` never passes the end, so this subtraction cannot wrap, while a sum with a huge
        // `count` could.
        if (count > bytes_.size() - at_) return false;
        part = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool Number(std::uint64_t& value, int bytes) {
        std::string_view part;
        if (!Take(static_cast<std::size_t>(bytes), part)) return false;
        value = 0;
        // From the highest byte down, undoing Put: 2, 1, 0, 0 gives 0, 0, 1, then 1 * 256 + 2 =
        // 258.
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(part[static_cast<std::size_t>(i)]);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::optional<std::vector<Layer>> Damaged(const std::filesystem::path& file) {
    Log::Warning("The navigation ground file {} is damaged; the ground is built again",
                 file.string());
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Layer>> Read(const std::filesystem::path& file,
                                       const std::string& recipe) {
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    TextFile::Read read = TextFile::Load(file, MOST_BYTES);
    if (!read.ok) return Damaged(file);
    const std::string_view bytes = read.text;
    constexpr std::size_t SUM_BYTES = 8;
    // At least 21 + 8 = 29 bytes, or the two `substr` calls below would start from a wrapped or
    // outlying position.
    if (bytes.size() < OPENING.size() + SUM_BYTES || !bytes.starts_with(OPENING))
        return Damaged(file);
    const std::string_view body = bytes.substr(0, bytes.size() - SUM_BYTES);
    Reader sum(bytes.substr(body.size()));
    std::uint64_t written = 0;
    if (!sum.Number(written, SUM_BYTES) || written != Checksum(body)) return Damaged(file);

    Reader in(body.substr(OPENING.size()));
    std::uint64_t length = 0;
    std::string_view kept;
    if (!in.Number(length, 4) || !in.Take(length, kept)) return Damaged(file);
    if (kept != recipe) {
        Log::Info("The navigation ground file {} holds another ground; it is built again",
                  file.string());
        return std::nullopt;
    }
    std::uint64_t count = 0;
    if (!in.Number(count, 4)) return Damaged(file);
    // Grown as layers are found, not reserved from `count`: each layer needs at least its 4 length
    // bytes, so too large a count fails at the end of the body.
    std::vector<Layer> layers;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view layer;
        if (!in.Number(length, 4) || !in.Take(length, layer)) return Damaged(file);
        layers.emplace_back(layer.begin(), layer.end());
    }
    if (!in.AtEnd()) return Damaged(file);
    return layers;
}

void Write(const std::filesystem::path& file, const std::string& recipe,
           const std::vector<Layer>& layers) {
    std::string bytes(OPENING);
    Put(bytes, recipe.size(), 4);
    bytes += recipe;
    Put(bytes, layers.size(), 4);
    for (const Layer& layer : layers) {
        Put(bytes, layer.size(), 4);
        bytes.append(layer.begin(), layer.end());
    }
    Put(bytes, Checksum(bytes), 8);

    // Written beside it under a name of this process's own, then put in its place in one step.
    std::filesystem::path partial = file;
    partial += ".part-" + std::to_string(getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write leaves the stream failed, so this one test covers them too, and
        // only complete bytes are renamed into place.
        if (out.flush()) {
            std::error_code failed;
            std::filesystem::rename(partial, file, failed);
            if (!failed) return;
        }
    }
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    Log::Warning("The navigation ground file {} cannot be written", file.string());
}

}  // namespace GroundLayerFile
