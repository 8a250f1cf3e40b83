// [SECTION] index
// - Tile cache support: the compressor, the scratch memory, the ground flags
// - Building: Build and each tile's layers, rasterised or read from the layers file
// - Cuts: blockers cut into the tiles and restored
// - Queries: the nearest place on the mesh and a path's corners
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/navigation/GroundLayerFile.h"

// Detour can also be built with 64-bit polygon references. Build splits 22 bits between tiles and
// polygons, which suits the 32-bit form only, so the other one stops the compilation here.
static_assert(std::is_same_v<dtPolyRef, unsigned> && std::is_same_v<dtObstacleRef, unsigned>);

namespace {

constexpr float CELL_HEIGHT = 0.1f;
constexpr float AGENT_HEIGHT = 2.0f;
constexpr float AGENT_CLIMB = 0.4f;
constexpr float EDGE_ERROR = 1.3f;
constexpr int LAYERS_PER_TILE = 2;  // the ground is flat: one, with room to spare
// Counts pieces, not blockers: Cut may spend many on one footprint, and they come back through
// Restore.
constexpr int MOST_OBSTACLES = 2048;
// The mesh numbers its tiles in 14 bits of a polygon's reference (the rest number polygons).
constexpr int MOST_TILE_BITS = 14;
constexpr int QUERY_NODES = 2048;
// Bounds the corners as well as the polygons, since FindPath sizes both of its stack arrays with
// it. A longer way is cut off at its far end.
constexpr int MOST_PATH_POLYGONS = 256;
// A tile-cache update takes 64 obstacle requests and 64 tiles at most; every piece touches at
// most 4 tiles, so 16 requests never overflow it.
constexpr int REQUESTS_PER_SETTLE = 16;
// Scratch memory for one tile's rebuild: the layer, its regions, contours and polygons.
constexpr std::size_t TILE_SCRATCH = 512 * 1024;

// The tile layers are kept as they are: a farm's mesh is small, so packing buys nothing.
struct PlainCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        // The bound is the caller's buffer, so a layer larger than its header promises is refused
        // instead of written past the end.
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// One block of scratch memory, handed out front to back and reset before each tile, so that
// rebuilding a tile asks the heap only for the finished tile itself.
struct ScratchAllocator : dtTileCacheAlloc {
    ScratchAllocator() : memory(TILE_SCRATCH) {}
    void reset() override { used = 0; }
    void* alloc(const size_t size) override {
        // Rounds up to the next multiple of 16 so that any plain type can be placed there: `used`
        // 20 gives 32, and 32 stays 32.
        std::size_t start = (used + 15) & ~std::size_t{15};
        // Null makes Detour fail the tile with an out-of-memory status, which Build or Settle then
        // logs. TILE_SCRATCH must therefore grow along with the tile size.
        if (start + size > memory.size()) return nullptr;
        used = start + size;
        return memory.data() + start;
    }
    // Single blocks are not given back; the whole memory is free again at the next reset, so
    // nothing handed out may be kept beyond its tile.
    void free(void*) override {}

    std::vector<unsigned char> memory;
    std::size_t used = 0;
};

// Every polygon left after the cuts is walkable ground.
struct GroundFlags : dtTileCacheMeshProcess {
    // The default dtQueryFilter skips polygons without any flag, so with flags left at 0 neither
    // Nearest nor FindPath would find ground.
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = 1;
        }
    }
};

void LogFull() {
    Log::Error("The navigation mesh holds no more obstacles; a blocker stays walkable");
}

// Rounds up, so a radius is never made smaller than asked by more than the slack. The slack of
// 1e-4 cells absorbs float error: 3.00001 cells stay 3 instead of becoming 4, while 3.2 become 4.
int CellsOf(float metres) { return static_cast<int>(std::ceil(metres / NavMesh::CELL - 1e-4f)); }

}  // namespace

// The tile cache keeps pointers to the compressor, the scratch memory and the flags, so these must
// stay at one address for as long as it is used. The Recast context is made with its logging and
// timers off.
struct NavMesh::Support {
    PlainCompressor compressor;
    ScratchAllocator scratch;
    GroundFlags flags;
    rcContext recast{false};
};

// Detour's objects are only allocated here, each paired with Detour's own free function. They get
// their sizes in Build, which must succeed before anything is cut or asked.
NavMesh::NavMesh()
    : support_(std::make_unique<Support>()),
      tiles_(dtAllocTileCache(), dtFreeTileCache),
      mesh_(dtAllocNavMesh(), dtFreeNavMesh),
      query_(dtAllocNavMeshQuery(), dtFreeNavMeshQuery),
      filter_(std::make_unique<dtQueryFilter>()) {}

// Defined here, where Support is a complete type, because the unique_ptr that owns it cannot
// delete it otherwise.
NavMesh::~NavMesh() = default;

// Checks the ground's size, starts the cache and the mesh with matching tile grids, gets the
// layers from the file or by rasterising, and turns them into polygons. Each failure is logged and
// gives false, and the mesh must not be used after one.
bool NavMesh::Build(const Ground& ground, const std::filesystem::path& layersFile) {
    ground_ = ground;
    float tileSize = CELL * TILE_CELLS;
    // Counted in double: a ground of any size is refused before anything is made for it.
    const double tilesX = std::max(1.0, std::ceil(static_cast<double>(ground.size.x) / tileSize));
    const double tilesZ = std::max(1.0, std::ceil(static_cast<double>(ground.size.y) / tileSize));
    // One NaN or infinity spoils the whole sum, so a single test covers all six numbers. The tile
    // counts alone would miss a NaN size, because std::max(1.0, NaN) gives 1.0.
    const bool finite = std::isfinite(ground.centre.x + ground.centre.y + ground.centre.z +
                                      ground.size.x + ground.size.y + ground.agentRadius);
    // With 14 bits there are 16384 slots: 90 x 90 tiles of 2 layers take 16200 and pass, 100 x 100
    // take 20000 and are refused. Passing also keeps the int casts below in range.
    if (!finite || tilesX * tilesZ * LAYERS_PER_TILE > double{1 << MOST_TILE_BITS}) {
        Log::Error(
            "The navigation ground of {} x {} m at ({}, {}, {}) cannot be built: it must be "
            "finite and hold at most {} tiles of {} m",
            ground.size.x, ground.size.y, ground.centre.x, ground.centre.y, ground.centre.z,
            (1 << MOST_TILE_BITS) / LAYERS_PER_TILE, tileSize);
        return false;
    }
    tileCountX_ = static_cast<int>(tilesX);
    tileCountZ_ = static_cast<int>(tilesZ);
    // The corner with the lowest x and z, from which tiles are counted. `size.y` runs along z: a
    // centre z of 10 and a `size.y` of 40 start at -10.
    glm::vec3 origin = ground.centre - glm::vec3(0.5f * ground.size.x, 0.0f, 0.5f * ground.size.y);

    dtTileCacheParams cache{};
    cache.orig[0] = origin.x;
    // One metre below the ground, so that the flat surface lies inside the height range
    // RasteriseTile spans and not on its boundary.
    cache.orig[1] = origin.y - 1.0f;
    cache.orig[2] = origin.z;
    cache.cs = CELL;
    cache.ch = CELL_HEIGHT;
    cache.width = TILE_CELLS;
    cache.height = TILE_CELLS;
    cache.walkableHeight = AGENT_HEIGHT;
    cache.walkableRadius = ground.agentRadius;
    cache.walkableClimb = AGENT_CLIMB;
    cache.maxSimplificationError = EDGE_ERROR;
    cache.maxTiles = tileCountX_ * tileCountZ_ * LAYERS_PER_TILE;
    cache.maxObstacles = MOST_OBSTACLES;
    if (dtStatusFailed(
            tiles_->init(&cache, &support_->scratch, &support_->compressor, &support_->flags))) {
        Log::Error("The navigation mesh's tile cache could not start");
        return false;
    }

    // Bits enough for each layer slot: 3 x 3 tiles of 2 layers make 18, rounded up to 32, so 5
    // bits. The other 17 of the 22 number polygons within a tile; at 14 tile bits, 8 are left,
    // which is 256 polygons. Detour refuses a mesh that leaves fewer than 10 bits of the 32 for
    // its salt, hence 22.
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(
                                tileCountX_ * tileCountZ_ * LAYERS_PER_TILE)))),
                            MOST_TILE_BITS);
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, cache.orig);
    meshParams.tileWidth = tileSize;
    meshParams.tileHeight = tileSize;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(mesh_->init(&meshParams)) ||
        dtStatusFailed(query_->init(mesh_.get(), QUERY_NODES))) {
        Log::Error("The navigation mesh could not start");
        return false;
    }
    std::vector<GroundLayerFile::Layer> layers;
    // An empty path means that no file is used. ReadLayers fills `layers` only on success, so
    // rasterising starts from an empty list.
    if (layersFile.empty() || !ReadLayers(layersFile, layers)) {
        if (!RasteriseLayers(layers)) return false;
        if (!layersFile.empty()) GroundLayerFile::Write(layersFile, LayersRecipe(), layers);
    }
    if (!AddLayers(layers)) return false;
    // Until now the cache only stores layers; this makes the first polygons from them. Later
    // changes go through Settle, which rebuilds the touched tiles alone.
    for (int tz = 0; tz < tileCountZ_; ++tz)
        for (int tx = 0; tx < tileCountX_; ++tx)
            if (dtStatusFailed(tiles_->buildNavMeshTilesAt(tx, tz, mesh_.get()))) {
                Log::Error("The navigation mesh's tile ({}, {}) could not be built", tx, tz);
                return false;
            }
    return true;
}

bool NavMesh::ReadLayers(const std::filesystem::path& file,
                         std::vector<GroundLayerFile::Layer>& layers) const {
    std::optional<std::vector<GroundLayerFile::Layer>> kept =
        GroundLayerFile::Read(file, LayersRecipe());
    if (!kept) return false;
    // The checksum and the recipe speak for the file as a whole. Each layer is checked too,
    // because the tile cache later takes tile places and grid sizes from the layer's own header.
    if (!std::all_of(kept->begin(), kept->end(),
                     [this](const GroundLayerFile::Layer& layer) { return Fits(layer); })) {
        Log::Warning("The navigation ground file {} does not fit its ground; it is built again",
                     file.string());
        return false;
    }
    layers = std::move(*kept);
    return true;
}

bool NavMesh::AddLayers(const std::vector<GroundLayerFile::Layer>& layers) {
    for (const GroundLayerFile::Layer& layer : layers) {
        // The tile cache frees what it is given with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(layer.size(), DT_ALLOC_PERM));
        if (data) std::memcpy(data, layer.data(), layer.size());
        // With this flag the cache owns `data` once addTile succeeds. When it fails, the block is
        // still ours and is freed here; dtFree accepts null, which covers a failed allocation.
        if (!data || dtStatusFailed(tiles_->addTile(data, static_cast<int>(layer.size()),
                                                    DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            Log::Error("The navigation mesh's tile layers could not be filed");
            return false;
        }
    }
    return true;
}

// Names the values that shape a layer's bytes, and Read compares the text exactly. EDGE_ERROR is
// absent because it acts later, when polygons are made from the layers. A change to RasteriseTile
// that alters its result without altering one of these values needs a new entry here, or older
// files would still be accepted.
std::string NavMesh::LayersRecipe() const {
    return fmt::format(
        "ground {} {} {} size {} {} radius {} cell {} {} tile {} agent {} {} tiles {} {} "
        "layers {} cache {}",
        ground_.centre.x, ground_.centre.y, ground_.centre.z, ground_.size.x, ground_.size.y,
        ground_.agentRadius, CELL, CELL_HEIGHT, TILE_CELLS, AGENT_HEIGHT, AGENT_CLIMB, tileCountX_,
        tileCountZ_, LAYERS_PER_TILE, DT_TILECACHE_VERSION);
}

// A layer as RasteriseTile makes it: its header, then its heights, areas and connections kept
// plain, for a tile of this ground.
bool NavMesh::Fits(const GroundLayerFile::Layer& layer) const {
    // Detour starts the grids at the next multiple of 4 after the header: a 54-byte header would
    // put them at 56.
    const std::size_t headerSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~std::size_t{3};
    if (layer.size() < headerSize) return false;
    dtTileCacheLayerHeader header{};
    // Copied out, because a vector of bytes gives no promise of the header's alignment.
    std::memcpy(&header, layer.data(), sizeof(header));
    return header.magic == DT_TILECACHE_MAGIC && header.version == DT_TILECACHE_VERSION &&
           header.tx >= 0 && header.tx < tileCountX_ && header.ty >= 0 && header.ty < tileCountZ_ &&
           header.tlayer >= 0 && header.tlayer < LAYERS_PER_TILE && header.width == TILE_CELLS &&
           header.height == TILE_CELLS &&
           layer.size() == headerSize + std::size_t{3} * TILE_CELLS * TILE_CELLS;
}

bool NavMesh::RasteriseLayers(std::vector<GroundLayerFile::Layer>& layers) const {
    for (int tz = 0; tz < tileCountZ_; ++tz)
        for (int tx = 0; tx < tileCountX_; ++tx)
            if (!RasteriseTile(tx, tz, layers)) {
                Log::Error("The navigation mesh's tile ({}, {}) could not be built", tx, tz);
                return false;
            }
    return true;
}

// Rasterises the ground rectangle over one tile (with the border that erosion needs), keeps
// the agent radius off its edges and adds the tile's layers to `layers`.
bool NavMesh::RasteriseTile(int tx, int tz, std::vector<GroundLayerFile::Layer>& made) const {
    rcConfig config{};
    config.cs = CELL;
    config.ch = CELL_HEIGHT;
    config.walkableSlopeAngle = 45.0f;
    // In cells of 0.1 m: the 2 m height rounds up to 20 and the 0.4 m climb rounds down to 4, so
    // both err on the strict side.
    config.walkableHeight = static_cast<int>(std::ceil(AGENT_HEIGHT / CELL_HEIGHT));
    config.walkableClimb = static_cast<int>(std::floor(AGENT_CLIMB / CELL_HEIGHT));
    config.walkableRadius = CellsOf(ground_.agentRadius);
    config.tileSize = TILE_CELLS;
    // Without a border, erosion would take each tile's edge for the end of the ground and leave
    // gaps between tiles. A radius of 2 cells gives a border of 5 and a grid 10 cells wider than
    // the tile.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    const float* origin = tiles_->getParams()->orig;
    float tileSize = CELL * TILE_CELLS;
    float border = static_cast<float>(config.borderSize) * CELL;
    config.bmin[0] = origin[0] + static_cast<float>(tx) * tileSize - border;
    config.bmin[1] = origin[1];
    config.bmin[2] = origin[2] + static_cast<float>(tz) * tileSize - border;
    config.bmax[0] = origin[0] + static_cast<float>(tx + 1) * tileSize + border;
    config.bmax[1] = origin[1] + 2.0f;
    config.bmax[2] = origin[2] + static_cast<float>(tz + 1) * tileSize + border;

    rcContext& context = support_->recast;
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(),
                                                                   rcFreeHeightField);
    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> compact(
        rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> layers(
        rcAllocHeightfieldLayerSet(), rcFreeHeightfieldLayerSet);

    glm::vec2 half = 0.5f * ground_.size;
    const glm::vec3& c = ground_.centre;
    const float corners[] = {c.x - half.x, c.y, c.z - half.y, c.x - half.x, c.y, c.z + half.y,
                             c.x + half.x, c.y, c.z + half.y, c.x + half.x, c.y, c.z - half.y};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    // Both triangles are marked walkable outright. The same whole rectangle is given for each
    // tile, and rasterising clips it to the tile's bounds.
    const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    // Each stage reads what the one before made, and the first failure ends the chain. Erosion has
    // to come before the layers are split off, since they carry its result into the cache.
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch) ||
        !rcRasterizeTriangles(&context, corners, 4, triangles, areas, 2, *solid,
                              config.walkableClimb) ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                   *compact) ||
        !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildHeightfieldLayers(&context, *compact, config.borderSize, config.walkableHeight,
                                  *layers))
        return false;

    // The cache and the mesh are sized for LAYERS_PER_TILE, so layers beyond that are left out.
    for (int i = 0; i < std::min(layers->nlayers, LAYERS_PER_TILE); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // The header keeps these as single bytes, so a tile may not be more than 255 cells wide.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&support_->compressor, &header, layer.heights,
                                                 layer.areas, layer.cons, &data, &size)))
            return false;
        // Detour allocated `data`, so the bytes are copied into a vector and the block goes back
        // through dtFree.
        made.emplace_back(data, data + size);
        dtFree(data);
    }
    return true;
}

// Grows the footprint by the agent radius and queues it as one or more pieces, whose references go
// to `made` for a later Restore. The stored layers were eroded before any blocker was known, so
// the radius must be added here. References already in `made` are dropped without being removed,
// so restore it first. The mesh itself changes only when Settle runs.
void NavMesh::Cut(const Footprint& footprint, Obstacle& made) {
    made.clear();
    float grow = ground_.agentRadius;
    float tileSize = CELL * TILE_CELLS;
    if (!Touches(footprint)) return;
    // A circle no wider than a tile spans at most two tiles each way, so it needs no splitting.
    if (footprint.round && footprint.radius + grow <= 0.5f * tileSize) {
        Footprint piece = footprint;
        piece.radius += grow;
        if (!AddPiece(piece, made)) LogFull();
        return;
    }
    // A rectangle (a large circle counts as its square) goes in pieces small enough that each
    // touches at most four tiles. A turned piece's bounds are its half diagonal each way.
    glm::vec2 half = footprint.round ? glm::vec2(footprint.radius) : footprint.halfSize;
    half += glm::vec2(grow);
    float angle = footprint.round ? 0.0f : footprint.angle;
    float quarterTurns = angle / (0.5f * glm::pi<float>());
    // An angle within 1e-4 of a whole quarter turn counts as straight: 1.5708 is 1.000002 quarter
    // turns. An odd number of them swaps the sides, so half sizes (3, 1) become (1, 3), and
    // straight pieces may then be larger than turned ones.
    bool square = std::abs(quarterTurns - std::round(quarterTurns)) < 1e-4f;
    if (square && std::abs(static_cast<int>(std::round(quarterTurns))) % 2 == 1)
        std::swap(half.x, half.y);
    // The largest half side of a piece. A turned square reaches about 1.4142 times its half side,
    // so dividing by slightly more keeps its bounds within one tile's width.
    float largest = square ? 0.5f * tileSize : 0.5f * tileSize / 1.415f;
    // Neighbouring pieces overlap by a cell, so no sliver between them stays open.
    glm::vec2 counts = glm::ceil((half + glm::vec2(0.5f * CELL)) / (largest - CELL));
    // Written as a negation so that a NaN count is refused as well. The limit also keeps the int
    // casts in the loops in range: 45 x 45 = 2025 pieces pass, 50 x 50 = 2500 do not.
    if (!(counts.x * counts.y <= static_cast<float>(MOST_OBSTACLES))) {
        Log::Error(
            "The navigation mesh cannot cut a blocker of {} x {} m at ({}, {}): it stays "
            "walkable",
            2.0f * half.x, 2.0f * half.y, footprint.centre.x, footprint.centre.y);
        return;
    }
    // The width of one piece before the overlap. With `largest` at 10 cells and a half side of 20,
    // the count is ceil(20.5 / 9) = 3, the step 13.3 cells, and a piece's half side 6.7 + 0.5 =
    // 7.2, within the 10 allowed.
    glm::vec2 step = 2.0f * half / counts;
    glm::vec2 axisX = square ? glm::vec2(1, 0) : glm::vec2(std::cos(angle), std::sin(angle));
    glm::vec2 axisZ(-axisX.y, axisX.x);
    bool full = false;
    for (int i = 0; i < static_cast<int>(counts.x); ++i)
        for (int j = 0; j < static_cast<int>(counts.y); ++j) {
            Footprint piece;
            // The piece's middle, measured from the footprint's centre along its own axes: a half
            // side of 3 in 3 pieces gives -2, 0 and 2.
            glm::vec2 local = -half + step * (glm::vec2(i, j) + 0.5f);
            piece.centre = footprint.centre + local.x * axisX + local.y * axisZ;
            piece.halfSize = 0.5f * step + glm::vec2(0.5f * CELL);
            piece.angle = square ? 0.0f : angle;
            // AddPiece stands first, so the remaining pieces are still tried after one fails, and
            // the whole footprint logs one error.
            full = !AddPiece(piece, made) || full;
        }
    if (full) LogFull();
}

bool NavMesh::Touches(const Footprint& footprint) const {
    // A turned rectangle reaches at most its half diagonal from its centre.
    float reach = footprint.round ? footprint.radius : glm::length(footprint.halfSize);
    // Covers the growth Cut applies and the half cell by which its pieces are widened.
    reach += ground_.agentRadius + CELL;
    glm::vec2 centre(ground_.centre.x, ground_.centre.z);
    // The distance beyond the ground's edge on each axis, negative inside it. For a ground 40 wide
    // around 0, a centre at x 21 is 1 outside; a circle of radius 1 with an agent radius of 0.5
    // still touches.
    glm::vec2 apart = glm::abs(footprint.centre - centre) - 0.5f * ground_.size;
    // Written so that a footprint of any size or place, NaN included, answers without a cut.
    return apart.x < reach && apart.y < reach;
}

bool NavMesh::AddPiece(const Footprint& piece, Obstacle& made) {
    // Cut and Restore share this count, so a mix of both also stays within the cache's request
    // queue. A footprint of many pieces may therefore settle several times on its way.
    if (queued_ >= REQUESTS_PER_SETTLE) Settle();
    float y = ground_.centre.y;
    dtObstacleRef ref = 0;
    dtStatus status;
    if (piece.round) {
        // From 1 m below the ground to 2 m above it, the same span as the straight box, so the
        // surface is well inside the cut.
        const float foot[] = {piece.centre.x, y - 1.0f, piece.centre.y};
        status = tiles_->addObstacle(foot, piece.radius, 3.0f, &ref);
    } else if (piece.angle == 0.0f) {
        const float low[] = {piece.centre.x - piece.halfSize.x, y - 1.0f,
                             piece.centre.y - piece.halfSize.y};
        const float high[] = {piece.centre.x + piece.halfSize.x, y + 2.0f,
                              piece.centre.y + piece.halfSize.y};
        status = tiles_->addBoxObstacle(low, high, &ref);
    } else {
        const float middle[] = {piece.centre.x, y, piece.centre.y};
        const float half[] = {piece.halfSize.x, 2.0f, piece.halfSize.y};
        // The tile cache turns the other way round.
        status = tiles_->addBoxObstacle(middle, half, -piece.angle, &ref);
    }
    // A refused piece leaves no reference and is not counted as queued.
    if (dtStatusFailed(status)) return false;
    ++queued_;
    made.push_back(ref);
    return true;
}

// Queues the removal of each piece; the ground opens again when Settle runs. The cache keeps its
// layers uncut and marks the remaining obstacles afresh at each rebuild, so overlapping blockers
// can be restored in any order. Clearing the list makes a second call do nothing.
void NavMesh::Restore(Obstacle& obstacle) {
    for (dtObstacleRef ref : obstacle) {
        if (queued_ >= REQUESTS_PER_SETTLE) Settle();
        tiles_->removeObstacle(ref);
        ++queued_;
    }
    obstacle.clear();
}

// Applies the queued requests. One update rebuilds at most one tile, hence the loop until the
// cache reports that it is up to date. Until this has run, queries still see the mesh as it was
// before.
void NavMesh::Settle() {
    bool upToDate = false;
    while (!upToDate)
        if (dtStatusFailed(tiles_->update(0.0f, mesh_.get(), &upToDate))) {
            Log::Error("A navigation mesh tile could not be rebuilt");
            break;
        }
    queued_ = 0;
}

std::optional<NavMesh::Place> NavMesh::Nearest(glm::vec3 point) const {
    const float at[] = {point.x, ground_.centre.y, point.z};
    // A near look first; if it finds a point within its reach, nothing outside it is nearer.
    constexpr float NEAR = 1.0f;
    // The second reach covers the whole ground from wherever the point is: for a ground of 40 x 20
    // around 0 and a point at x 50, it is 40 + 50 = 90, while the far edge is 70 away.
    for (float reach :
         {NEAR, std::max(ground_.size.x, ground_.size.y) + std::abs(point.x - ground_.centre.x) +
                    std::abs(point.z - ground_.centre.z)}) {
        const float extents[] = {reach, 2.0f, reach};
        dtPolyRef polygon = 0;
        float nearest[3];
        if (dtStatusFailed(
                query_->findNearestPoly(at, extents, filter_.get(), &polygon, nearest)) ||
            polygon == 0)
            continue;
        // The search area is a box, so a find in its corner, at (0.9, 0.9), is 1.27 m away, and a
        // polygon just outside the box at 1.1 m could be nearer. Such a find is passed over for
        // the wide look, whose answer is taken at any distance.
        if (reach != NEAR || dtVdist2D(at, nearest) <= NEAR)
            return Place{glm::vec3(nearest[0], ground_.centre.y, nearest[2]), polygon};
    }
    return std::nullopt;
}

// Moves both ends to the nearest place on the mesh, finds the polygons between them and pulls the
// way straight through these. The first corner is the moved start, not `from`. True means that
// there is a way to walk, not that it reaches `to`, so compare the last corner where that matters.
// On failure `corners` is empty.
bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    std::optional<Place> start = Nearest(from);
    std::optional<Place> end = Nearest(to);
    if (!start || !end) return false;
    dtPolyRef path[MOST_PATH_POLYGONS];
    int count = 0;
    const float* a = &start->point.x;
    const float* b = &end->point.x;
    if (dtStatusFailed(query_->findPath(start->polygon, end->polygon, a, b, filter_.get(), path,
                                        &count, MOST_PATH_POLYGONS)) ||
        count == 0)
        return false;
    // A partial walk ends at the reachable point nearest the goal.
    float goal[3];
    dtVcopy(goal, b);
    // The last polygon differs from the goal's when the goal is cut off, or when the search ran
    // out of nodes or of room in `path`.
    if (path[count - 1] != end->polygon)
        query_->closestPointOnPoly(path[count - 1], b, goal, nullptr);
    float straight[3 * MOST_PATH_POLYGONS];
    int cornerCount = 0;
    query_->findStraightPath(a, goal, path, count, straight, nullptr, nullptr, &cornerCount,
                             MOST_PATH_POLYGONS);
    // Three floats per corner; the height is replaced by the ground's, so the mesh's own rounding
    // in steps of CELL_HEIGHT does not show.
    for (int i = 0; i < cornerCount; ++i)
        corners.emplace_back(straight[3 * i], ground_.centre.y, straight[3 * i + 2]);
    return !corners.empty();
}
