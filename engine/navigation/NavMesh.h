// The walkable mesh of one flat ground rectangle: Recast builds it in square tiles, and
// Detour's tile cache cuts the blockers out of it as obstacles, rebuilding only the tiles an
// obstacle touches when one comes or goes. Answers the nearest-point and path questions.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

class NavMesh {
public:
    // A flat rectangle at centre.y, size (x, z) centred on centre.
    struct Ground {
        glm::vec3 centre{0.0f};
        glm::vec2 size{40.0f};
        float agentRadius = 0.4f;
    };
    // A blocker's footprint on the ground (x, z): a circle of `radius`, or a rectangle of
    // `halfSize` turned by `angle` radians (local x towards world (cos, sin) in x and z).
    struct Footprint {
        glm::vec2 centre{0.0f};
        glm::vec2 halfSize{0.0f};
        float angle = 0.0f;
        float radius = 0.0f;
        bool round = false;
    };
    using Obstacle = std::vector<unsigned>;  // the tile-cache obstacles of one footprint

    static constexpr float CELL = 0.2f;    // metres per cell
    static constexpr int TILE_CELLS = 64;  // a tile is 12.8 m square

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the bare ground; false (with an error line) when Recast or Detour refuse it. With a
    // `layersFile`, the ground's tile layers come from it when it holds this ground's, and are
    // otherwise rasterised and kept in it for the next build of the same ground.
    bool Build(const Ground& ground, const std::filesystem::path& layersFile = {});
    // Cuts a footprint, grown by the agent radius, out of the mesh; Settle() rebuilds the tiles.
    // One off the ground cuts nothing; one too large for the mesh to hold (more than its
    // obstacles in pieces) stays walkable, with one error line.
    void Cut(const Footprint& footprint, Obstacle& made);
    // Puts back what Cut took; Settle() rebuilds the tiles.
    void Restore(Obstacle& obstacle);
    // Rebuilds every tile that a cut or restore since the last call touched.
    void Settle();

    dtNavMesh& mesh() const { return *mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return *filter_; }
    const Ground& ground() const { return ground_; }

    // The nearest point of the mesh to `point` on the ground plane, with its polygon.
    struct Place {
        glm::vec3 point;
        unsigned polygon;
    };
    std::optional<Place> Nearest(glm::vec3 point) const;
    // The corners of the shortest walk between the nearest points of the mesh to `from` and
    // `to` (both ends included), or to the reachable point nearest `to`; false without a walk.
    bool FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners) const;

private:
    struct Support;
    // Whether the footprint, grown by the agent radius, reaches the ground's rectangle.
    bool Touches(const Footprint& footprint) const;
    // False when the tile cache takes no more obstacles.
    bool AddPiece(const Footprint& piece, Obstacle& made);
    // Every tile's layers, row by row, as the tile cache takes them; false if Recast refuses one.
    bool RasteriseLayers(std::vector<std::vector<unsigned char>>& layers) const;
    bool RasteriseTile(int tx, int tz, std::vector<std::vector<unsigned char>>& made) const;
    // The layers `file` keeps for this ground, with one warning line when they do not fit it.
    bool ReadLayers(const std::filesystem::path& file,
                    std::vector<std::vector<unsigned char>>& layers) const;
    // Whether a layer read from a file is one RasteriseTile could have made for this ground.
    bool Fits(const std::vector<unsigned char>& layer) const;
    // Files the layers in the tile cache; false (with an error line) when it refuses one.
    bool AddLayers(const std::vector<std::vector<unsigned char>>& layers);
    // What the layers are made from: the ground and the mesh's settings, as the layers file
    // names them.
    std::string LayersRecipe() const;

    Ground ground_;
    std::unique_ptr<Support> support_;
    std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> tiles_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    int tileCountX_ = 0;
    int tileCountZ_ = 0;
    int queued_ = 0;  // obstacle requests since the last settle
};
