#include "platform/nav/NavMeshData.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <glm/gtc/type_ptr.hpp>

#include "platform/nav/DetourMemory.h"

namespace Platform {
namespace {

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as floats");

// A tile's side in cells. With its border it must fit the tile cache's 8-bit layer size.
constexpr int kTileCells = 48;
constexpr int kMaxLayerCells = 255;
// Stacked floors a tile may hold; the board is one floor, a bridge over it would be two.
constexpr int kMaxLayersPerTile = 4;
constexpr int kMaxObstacles = 1024;
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = static_cast<int>(NavMeshData::kMaxPathCorners);
// Detour keeps 32-bit polygon references: tile bits plus polygon bits must leave 10 salt bits.
constexpr int kRefBitsForTilesAndPolygons = 22;
constexpr int kMinPolygonBits = 8;
constexpr int kMaxPolygonBits = 16;
// Contour simplification, in cells.
constexpr float kMaxSimplificationError = 1.3f;
constexpr unsigned short kWalkFlag = 0x01;
constexpr unsigned char kGroundArea = 0;

// The memory of the cache's tile rebuilds: one block kept for the life of the mesh and handed
// out from its start again for each rebuild (Detour frees what a rebuild took before the next
// begins), so that carving an obstacle in play allocates nothing. A rebuild that needs more
// than the block takes the rest from the heap, and the block grows to twice that need as the
// next rebuild starts; the mesh's own build, on the worker, already meets its largest tiles.
class KeptTileMemory final : public dtTileCacheAlloc {
public:
    void reset() override {
        if (_largestNeed > _size) {
            _size = 2 * _largestNeed;
            _block = std::make_unique<unsigned char[]>(_size);
        }
        _used = 0;
        _need = 0;
    }

    void* alloc(const std::size_t size) override {
        const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
        _need += rounded;
        if (_used + rounded <= _size) {
            void* piece = _block.get() + _used;
            _used += rounded;
            return piece;
        }
        _largestNeed = std::max(_largestNeed, _need);
        return dtAlloc(size, DT_ALLOC_TEMP);
    }

    void free(void* piece) override {
        const auto at = reinterpret_cast<std::uintptr_t>(piece);
        const auto start = reinterpret_cast<std::uintptr_t>(_block.get());
        if (at < start || at >= start + _size) {
            dtFree(piece);
        }
    }

private:
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    std::unique_ptr<unsigned char[]> _block;
    std::size_t _size = 0;
    std::size_t _used = 0;
    std::size_t _need = 0;         // what this rebuild has asked for so far
    std::size_t _largestNeed = 0;  // the most one rebuild has asked for
};

// Tiles are small and few, so layers are stored as they are: no compression cost on every
// obstacle change.
struct CopyCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        return Copy(buffer, bufferSize, compressed, maxCompressedSize, compressedSize);
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
        return Copy(compressed, compressedSize, buffer, maxBufferSize, bufferSize);
    }
    static dtStatus Copy(const unsigned char* from, int size, unsigned char* to, int room,
                         int* written) {
        if (size > room) {
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        }
        std::memcpy(to, from, static_cast<std::size_t>(size));
        *written = size;
        return DT_SUCCESS;
    }
};

// Queries only visit polygons that carry a flag their filter includes: every rebuilt tile's
// polygons must get the walk flag here, or the mesh looks empty to every query.
struct WalkableFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
                polyAreas[i] = kGroundArea;
                polyFlags[i] = kWalkFlag;
            }
        }
    }
};

// Keeps Recast's first error so a failed build can say why.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError.empty()) {
            firstError.assign(message, static_cast<std::size_t>(length));
        }
    }
};

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
struct NavMeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct TileCacheDeleter {
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// The build settings in cells, and the tile grid over the geometry's bounds.
struct Grid {
    float cellSize = 0;
    float cellHeight = 0;
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int border = 0;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    int tilesX = 0;
    int tilesZ = 0;

    [[nodiscard]] float TileWidth() const { return static_cast<float>(kTileCells) * cellSize; }
    [[nodiscard]] int TileCount() const { return tilesX * tilesZ; }
};

std::string Describe(const char* what, float value) {
    return std::string(what) + " (is " + std::to_string(value) + ")";
}

// Empty when the settings can be built with; else what is wrong. NaN fails every check.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    if (!(s.cellSize > 0.0f && std::isfinite(s.cellSize))) {
        return Describe("cell size must be a number > 0", s.cellSize);
    }
    if (!(s.agentRadius >= 0.0f && s.agentRadius <= 100.0f * s.cellSize)) {
        return Describe("agent radius must be >= 0 and at most 100 cells", s.agentRadius);
    }
    if (!(s.agentHeight > 0.0f && std::isfinite(s.agentHeight))) {
        return Describe("agent height must be > 0", s.agentHeight);
    }
    if (!(s.maxSlope >= 0.0f && s.maxSlope < 90.0f)) {
        return Describe("max slope must be in [0, 90) degrees", s.maxSlope);
    }
    if (!(s.stepHeight >= 0.0f && std::isfinite(s.stepHeight))) {
        return Describe("step height must be >= 0", s.stepHeight);
    }
    return {};
}

Grid MakeGrid(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    Grid grid;
    grid.cellSize = s.cellSize;
    grid.cellHeight = s.cellSize * 0.5f;
    // Recast needs at least three cells of clearance to tell floors from ceilings.
    grid.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / grid.cellHeight)));
    grid.walkableClimb = static_cast<int>(std::floor(s.stepHeight / grid.cellHeight));
    grid.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / grid.cellSize));
    // Tiles see this far past their edges so that erosion at a seam matches the neighbour's.
    grid.border = grid.walkableRadius + 3;
    grid.min = grid.max = geometry.vertices.front();
    for (const glm::vec3& v : geometry.vertices) {
        grid.min = glm::min(grid.min, v);
        grid.max = glm::max(grid.max, v);
    }
    const glm::vec3 extent = grid.max - grid.min;
    grid.tilesX = std::max(1, static_cast<int>(std::ceil(extent.x / grid.TileWidth())));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil(extent.z / grid.TileWidth())));
    return grid;
}

int BitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) {
        ++bits;
    }
    return bits;
}

}  // namespace

struct NavMeshData::Impl {
    DetourMemory memory;  // first: installed before, and used until after, every Detour object
    NavMeshBuildSettings settings;
    Grid grid;
    CopyCompressor compressor;
    WalkableFlags meshProcess;
    KeptTileMemory allocator;
    // Declared after what they use, so they are freed before it.
    std::unique_ptr<dtNavMesh, NavMeshDeleter> navMesh;
    std::unique_ptr<dtTileCache, TileCacheDeleter> tileCache;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    // Each obstacle's key and Detour reference, with room for as many as the tile cache holds:
    // an obstacle that comes in play, or while the mesh is swapped in, allocates nothing.
    std::vector<std::pair<std::uint64_t, dtObstacleRef>> obstacles;
    bool pending = false;
    // Query scratch: queries allocate nothing.
    mutable std::array<dtPolyRef, kMaxPathPolygons> pathPolygons{};
    mutable std::array<float, std::size_t{3} * kMaxCorners> cornerPoints{};

    std::string Init(const NavMeshGeometry& geometry);
    std::string InitNavMesh();
    std::string InitTileCache();
    std::string AddTileLayers(const NavMeshGeometry& geometry,
                              const std::vector<unsigned char>& areas, int tx, int tz);
    dtStatus AddObstacle(const NavMeshObstacleVolume& volume, dtObstacleRef* ref);
    auto FindObstacle(std::uint64_t key) -> decltype(obstacles)::iterator;
    template <typename Request>
    dtStatus WithRoomForRequest(Request request);
};

std::string NavMeshData::Impl::Init(const NavMeshGeometry& geometry) {
    grid = MakeGrid(geometry, settings);
    if (kTileCells + 2 * grid.border > kMaxLayerCells) {
        return Describe("agent radius is too wide for the cell size", settings.agentRadius);
    }
    if (std::string error = InitNavMesh(); !error.empty()) {
        return error;
    }
    if (std::string error = InitTileCache(); !error.empty()) {
        return error;
    }
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    BuildContext context;
    rcMarkWalkableTriangles(&context, settings.maxSlope, glm::value_ptr(geometry.vertices.front()),
                            static_cast<int>(geometry.vertices.size()), geometry.triangles.data(),
                            triangleCount, areas.data());
    for (int tz = 0; tz < grid.tilesZ; ++tz) {
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            if (std::string error = AddTileLayers(geometry, areas, tx, tz); !error.empty()) {
                return error;
            }
        }
    }
    for (int tz = 0; tz < grid.tilesZ; ++tz) {
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            if (dtStatusFailed(tileCache->buildNavMeshTilesAt(tx, tz, navMesh.get()))) {
                return "could not build the polygons of tile " + std::to_string(tx) + ", " +
                       std::to_string(tz);
            }
        }
    }
    query.reset(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(navMesh.get(), kMaxSearchNodes))) {
        return "out of memory for the path search";
    }
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    return {};
}

std::string NavMeshData::Impl::InitNavMesh() {
    const int tileBits = BitsFor(grid.TileCount() * kMaxLayersPerTile);
    const int polygonBits = std::min(kMaxPolygonBits, kRefBitsForTilesAndPolygons - tileBits);
    if (polygonBits < kMinPolygonBits) {
        return Describe("the walkable area is too large for the cell size", settings.cellSize);
    }
    dtNavMeshParams params{};
    dtVcopy(params.orig, glm::value_ptr(grid.min));
    params.tileWidth = grid.TileWidth();
    params.tileHeight = grid.TileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polygonBits;
    navMesh.reset(dtAllocNavMesh());
    if (!navMesh || dtStatusFailed(navMesh->init(&params))) {
        return "could not set up the navigation mesh";
    }
    return {};
}

std::string NavMeshData::Impl::InitTileCache() {
    dtTileCacheParams params{};
    dtVcopy(params.orig, glm::value_ptr(grid.min));
    params.cs = grid.cellSize;
    params.ch = grid.cellHeight;
    params.width = kTileCells;
    params.height = kTileCells;
    params.walkableHeight = static_cast<float>(grid.walkableHeight) * grid.cellHeight;
    params.walkableRadius = static_cast<float>(grid.walkableRadius) * grid.cellSize;
    params.walkableClimb = static_cast<float>(grid.walkableClimb) * grid.cellHeight;
    params.maxSimplificationError = kMaxSimplificationError;
    params.maxTiles = grid.TileCount() * kMaxLayersPerTile;
    params.maxObstacles = kMaxObstacles;
    tileCache.reset(dtAllocTileCache());
    if (!tileCache ||
        dtStatusFailed(tileCache->init(&params, &allocator, &compressor, &meshProcess))) {
        return "could not set up the obstacle cache";
    }
    obstacles.reserve(kMaxObstacles);
    return {};
}

// One tile: rasterise the walkable faces, keep what an agent fits on, shrink it by the agent
// radius, and store each floor of the tile as a layer the cache re-meshes when carving changes.
std::string NavMeshData::Impl::AddTileLayers(const NavMeshGeometry& geometry,
                                             const std::vector<unsigned char>& areas, int tx,
                                             int tz) {
    const float borderWidth = static_cast<float>(grid.border) * grid.cellSize;
    glm::vec3 min = grid.min + glm::vec3(static_cast<float>(tx) * grid.TileWidth(), 0.0f,
                                         static_cast<float>(tz) * grid.TileWidth());
    glm::vec3 max = min + glm::vec3(grid.TileWidth(), 0.0f, grid.TileWidth());
    min -= glm::vec3(borderWidth, 0.0f, borderWidth);
    max += glm::vec3(borderWidth, 0.0f, borderWidth);
    min.y = grid.min.y;
    max.y = grid.max.y;
    const int side = kTileCells + 2 * grid.border;

    BuildContext context;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(
        rcAllocCompactHeightfield());
    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> layers(rcAllocHeightfieldLayerSet());
    const bool built =
        solid && compact && layers &&
        rcCreateHeightfield(&context, *solid, side, side, glm::value_ptr(min), glm::value_ptr(max),
                            grid.cellSize, grid.cellHeight) &&
        rcRasterizeTriangles(&context, glm::value_ptr(geometry.vertices.front()),
                             static_cast<int>(geometry.vertices.size()), geometry.triangles.data(),
                             areas.data(), static_cast<int>(areas.size()), *solid,
                             grid.walkableClimb);
    if (!built) {
        return "could not rasterise tile: " + context.firstError;
    }
    rcFilterLowHangingWalkableObstacles(&context, grid.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, grid.walkableHeight, grid.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, grid.walkableHeight, *solid);
    const bool layered =
        rcBuildCompactHeightfield(&context, grid.walkableHeight, grid.walkableClimb, *solid,
                                  *compact) &&
        rcErodeWalkableArea(&context, grid.walkableRadius, *compact) &&
        rcBuildHeightfieldLayers(&context, *compact, grid.border, grid.walkableHeight, *layers);
    if (!layered) {
        return "could not split tile into floors: " + context.firstError;
    }
    if (layers->nlayers > kMaxLayersPerTile) {
        return "more than " + std::to_string(kMaxLayersPerTile) + " floors stacked in one place";
    }
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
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
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size))) {
            return "could not store a floor of tile " + std::to_string(tx) + ", " +
                   std::to_string(tz);
        }
        if (dtStatusFailed(tileCache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return "the obstacle cache is full";
        }
    }
    return {};
}

// Detour carves exactly the given volume; an agent's centre must keep its radius away from it,
// so the hole grows by that radius. It also reaches a step below the volume, so an obstacle
// standing on a floor always meets the floor's cells.
dtStatus NavMeshData::Impl::AddObstacle(const NavMeshObstacleVolume& volume, dtObstacleRef* ref) {
    const float grow = settings.agentRadius;
    const float reach = settings.stepHeight + grid.cellHeight;
    if (volume.shape == NavMeshObstacleShape::Cylinder) {
        const glm::vec3 base = volume.center - glm::vec3(0.0f, volume.height * 0.5f + reach, 0.0f);
        return tileCache->addObstacle(glm::value_ptr(base), volume.radius + grow,
                                      volume.height + reach, ref);
    }
    const glm::vec3 center = volume.center - glm::vec3(0.0f, reach * 0.5f, 0.0f);
    const glm::vec3 half = volume.halfExtents + glm::vec3(grow, reach * 0.5f, grow);
    return tileCache->addBoxObstacle(glm::value_ptr(center), glm::value_ptr(half),
                                     volume.yawRadians, ref);
}

// The cache takes a bounded number of requests between updates; a full queue is drained first.
template <typename Request>
dtStatus NavMeshData::Impl::WithRoomForRequest(Request request) {
    dtStatus status = request();
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        bool upToDate = false;
        while (!upToDate && !dtStatusFailed(tileCache->update(0.0f, navMesh.get(), &upToDate))) {
        }
        status = request();
    }
    if (!dtStatusFailed(status)) {
        pending = true;
    }
    return status;
}

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshGeometry& geometry,
                                                const NavMeshBuildSettings& settings,
                                                std::string& error) {
    error = CheckSettings(settings);
    if (error.empty() && geometry.Empty()) {
        error = "no walkable geometry";
    }
    if (!error.empty()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    error = impl->Init(geometry);
    if (!error.empty()) {
        return nullptr;
    }
    return std::unique_ptr<NavMeshData>(new NavMeshData(std::move(impl)));
}

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
NavMeshData::~NavMeshData() = default;

const NavMeshBuildSettings& NavMeshData::Settings() const {
    return _impl->settings;
}

const dtNavMesh& NavMeshData::DetourMesh() const {
    return *_impl->navMesh;
}

// A moved obstacle keeps its entry, so that moving one allocates nothing.
auto NavMeshData::Impl::FindObstacle(std::uint64_t key) -> decltype(obstacles)::iterator {
    return std::find_if(obstacles.begin(), obstacles.end(),
                        [key](const auto& obstacle) { return obstacle.first == key; });
}

bool NavMeshData::SetObstacle(std::uint64_t key, const NavMeshObstacleVolume& volume) {
    auto it = _impl->FindObstacle(key);
    if (it != _impl->obstacles.end()) {
        const dtObstacleRef old = it->second;
        _impl->WithRoomForRequest([&] { return _impl->tileCache->removeObstacle(old); });
    }
    dtObstacleRef ref = 0;
    if (dtStatusFailed(
            _impl->WithRoomForRequest([&] { return _impl->AddObstacle(volume, &ref); }))) {
        if (it != _impl->obstacles.end()) {
            _impl->obstacles.erase(it);
        }
        return false;
    }
    if (it == _impl->obstacles.end()) {
        _impl->obstacles.emplace_back(key, ref);
    } else {
        it->second = ref;
    }
    return true;
}

void NavMeshData::RemoveObstacle(std::uint64_t key) {
    const auto it = _impl->FindObstacle(key);
    if (it == _impl->obstacles.end()) {
        return;
    }
    const dtObstacleRef ref = it->second;
    _impl->obstacles.erase(it);
    _impl->WithRoomForRequest([&] { return _impl->tileCache->removeObstacle(ref); });
}

void NavMeshData::ApplyObstacleChanges() {
    // Each update rebuilds at most one tile; a failing tile stops the loop rather than spinning.
    bool upToDate = false;
    while (!upToDate &&
           !dtStatusFailed(_impl->tileCache->update(0.0f, _impl->navMesh.get(), &upToDate))) {
    }
    _impl->pending = false;
}

bool NavMeshData::HasPendingChanges() const {
    return _impl->pending;
}

std::size_t NavMeshData::ObstacleCount() const {
    return _impl->obstacles.size();
}

std::optional<NavMeshLocation> NavMeshData::FindNearest(const glm::vec3& point,
                                                        const glm::vec3& halfExtents) const {
    NavMeshLocation found;
    dtPolyRef ref = 0;
    const dtStatus status =
        _impl->query->findNearestPoly(glm::value_ptr(point), glm::value_ptr(halfExtents),
                                      &_impl->filter, &ref, glm::value_ptr(found.position));
    if (dtStatusFailed(status) || ref == 0) {
        return std::nullopt;
    }
    found.polygon = ref;
    return found;
}

NavMeshPathStatus NavMeshData::FindPath(const NavMeshLocation& start, const glm::vec3& target,
                                        const glm::vec3& halfExtents,
                                        std::vector<glm::vec3>& corners) const {
    corners.clear();
    const std::optional<NavMeshLocation> end = FindNearest(target, halfExtents);
    if (!end) {
        return NavMeshPathStatus::PathInvalid;
    }
    Impl& d = *_impl;
    int polygonCount = 0;
    const dtStatus found = d.query->findPath(
        start.polygon, end->polygon, glm::value_ptr(start.position), glm::value_ptr(end->position),
        &d.filter, d.pathPolygons.data(), &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    // Success alone is not enough: a search that cannot reach the end still succeeds with its
    // best guess (Detour's partial detail), and one whose way is longer than the buffer succeeds
    // with the way cut short (no partial detail). Either way the last polygon held is not the
    // end's, so that one check covers both.
    bool complete = d.pathPolygons[static_cast<std::size_t>(polygonCount - 1)] == end->polygon;
    glm::vec3 goal = end->position;
    if (!complete) {
        d.query->closestPointOnPoly(d.pathPolygons[static_cast<std::size_t>(polygonCount - 1)],
                                    glm::value_ptr(end->position), glm::value_ptr(goal), nullptr);
    }
    int cornerCount = 0;
    const dtStatus straightened = d.query->findStraightPath(
        glm::value_ptr(start.position), glm::value_ptr(goal), d.pathPolygons.data(), polygonCount,
        d.cornerPoints.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straightened) || cornerCount == 0) {
        return NavMeshPathStatus::PathInvalid;
    }
    complete = complete && !dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL);
    for (std::size_t i = 0; i < static_cast<std::size_t>(cornerCount); ++i) {
        corners.emplace_back(d.cornerPoints[3 * i], d.cornerPoints[3 * i + 1],
                             d.cornerPoints[3 * i + 2]);
    }
    return complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace Platform
