// The bare ground's tile layers kept in a file for the next build of the same ground: a mesh
// built from the kept layers is, byte for byte, the mesh built by rasterising the ground; a file
// of another ground, or a damaged one, is not used: the ground is rasterised again (a damaged
// file with one warning) and the file replaced by this ground's.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/navigation/GroundLayerFile.h"
#include "engine/navigation/NavMesh.h"
#include "tests/support/TempFolder.h"

namespace {

const NavMesh::Ground GROUND{{1.0f, 0.0f, -2.0f}, {30.0f, 20.0f}, 0.4f};

// The bytes of every tile of the built mesh, slot by slot.
std::vector<std::string> BuiltTiles(const NavMesh::Ground& ground,
                                    const std::filesystem::path& layersFile = {}) {
    NavMesh mesh;
    EXPECT_TRUE(mesh.Build(ground, layersFile));
    std::vector<std::string> tiles;
    const dtNavMesh& built = mesh.mesh();
    for (int i = 0; i < built.getMaxTiles(); ++i) {
        const dtMeshTile* tile = built.getTile(i);
        if (tile->header)
            tiles.emplace_back(reinterpret_cast<const char*>(tile->data),
                               static_cast<std::size_t>(tile->dataSize));
    }
    return tiles;
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class GroundLayerFileTest : public ::testing::Test {
protected:
    GroundLayerFileTest() {
        Log::SetConsole(false);
        BuiltTiles(GROUND, keptFile);  // the file a first build writes
        kept = Bytes(keptFile);
    }

    TempFolder folder{"farm-ground-layers"};
    std::filesystem::path file = folder.path() / "ground-layers.bin";
    std::filesystem::path keptFile = folder.path() / "kept.bin";
    std::vector<std::string> rasterised = BuiltTiles(GROUND);
    std::string kept;
};

TEST_F(GroundLayerFileTest, AMeshBuiltFromTheKeptLayersIsTheMeshRasterisedFromTheGround) {
    ASSERT_FALSE(kept.empty());
    ASSERT_FALSE(rasterised.empty());
    EXPECT_EQ(BuiltTiles(GROUND, file), rasterised);  // writes the file
    EXPECT_EQ(Bytes(file), kept);

    // Read, not rasterised again: a file that is not rewritten keeps its time.
    const auto written = std::filesystem::last_write_time(file);
    Log::Capture capture;
    EXPECT_EQ(BuiltTiles(GROUND, file), rasterised);
    EXPECT_EQ(std::filesystem::last_write_time(file), written);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(GroundLayerFileTest, AFileOfAnotherGroundOrADamagedOneIsRasterisedAgainAndReplaced) {
    const std::size_t middle = kept.size() / 2;
    std::string flipped = kept;
    flipped[middle] = static_cast<char>(flipped[middle] ^ 0x10);
    // This ground's name with a layer no tile of it has, under a right checksum.
    const std::size_t opening = kept.find('\n') + 1;
    const auto recipeLength = static_cast<unsigned char>(kept[opening]) +
                              256u * static_cast<unsigned char>(kept[opening + 1]);
    const std::string recipe = kept.substr(opening + 4, recipeLength);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* warning;  // none for a file of another ground
    };
    const std::vector<Case> cases{
        {"another ground's",
         [&] {
             BuiltTiles({GROUND.centre, {20.0f, 20.0f}, 0.4f}, file);
         },
         nullptr},
        {"cut short", [&] { Overwrite(file, kept.substr(0, middle)); }, "is damaged"},
        {"a byte changed", [&] { Overwrite(file, flipped); }, "is damaged"},
        {"empty", [&] { Overwrite(file, ""); }, "is damaged"},
        {"not a layers file", [&] { Overwrite(file, "{\"ground\": 1}\n"); }, "is damaged"},
        {"a layer of another shape",
         [&] { GroundLayerFile::Write(file, recipe, {GroundLayerFile::Layer(64, 7)}); },
         "does not fit its ground"},
    };
    for (const Case& c : cases) {
        c.make();
        Log::Capture capture(Log::Level::Warning);
        EXPECT_EQ(BuiltTiles(GROUND, file), rasterised) << c.name;
        EXPECT_EQ(Bytes(file), kept) << c.name;
        if (c.warning) {
            ASSERT_EQ(capture.lines().size(), 1u) << c.name;
            EXPECT_TRUE(capture.Contains(c.warning)) << c.name;
            EXPECT_TRUE(capture.Contains(file.string())) << c.name;
        } else {
            EXPECT_TRUE(capture.lines().empty()) << c.name;
        }
    }
}

}  // namespace
