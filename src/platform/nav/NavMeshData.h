#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/nav/NavMeshTypes.h"

class dtNavMesh;

namespace Platform {

/// A point on a navigation mesh: where it is and which polygon holds it.
struct NavMeshLocation {
    glm::vec3 position{0.0f};
    std::uint32_t polygon = 0;
};

/// One built navigation mesh: tiled polygons over walkable geometry, with carving obstacles.
///
/// Engine-internal: NavigationSystem owns these, components never see them. Obstacle changes are
/// queued and reach the polygons on ApplyObstacleChanges(); queries read the polygons as they are.
class NavMeshData {
public:
    /// The most corners a path holds (FindPath); a longer way is cut short there.
    static constexpr std::size_t kMaxPathCorners = 256;

    /// Builds a mesh, or returns null and says why in `error`.
    [[nodiscard]] static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry,
                                                            const NavMeshBuildSettings& settings,
                                                            std::string& error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    [[nodiscard]] const NavMeshBuildSettings& Settings() const;
    /// The Detour mesh underneath, with obstacle changes applied so far; for measuring this layer
    /// against queries made on Detour directly. Lives as long as this object.
    [[nodiscard]] const dtNavMesh& DetourMesh() const;

    /// Carves `volume`, widened by the agent radius, under `key`; replaces what `key` carved.
    /// Returns false when the mesh holds no more obstacles (the volume is then not carved).
    bool SetObstacle(std::uint64_t key, const NavMeshObstacleVolume& volume);
    /// Closes the hole carved under `key`, if any.
    void RemoveObstacle(std::uint64_t key);
    /// Rebuilds the tiles touched by queued obstacle changes.
    void ApplyObstacleChanges();
    [[nodiscard]] bool HasPendingChanges() const;
    /// Number of obstacles carved or queued.
    [[nodiscard]] std::size_t ObstacleCount() const;

    /// The mesh point nearest to `point` within the box of `halfExtents` round it.
    [[nodiscard]] std::optional<NavMeshLocation> FindNearest(const glm::vec3& point,
                                                             const glm::vec3& halfExtents) const;
    /// A path from `start` to the mesh point nearest `target` (searched within `halfExtents`).
    /// Fills `corners` (cleared first, at most kMaxPathCorners) and says whether the target is
    /// reached.
    NavMeshPathStatus FindPath(const NavMeshLocation& start, const glm::vec3& target,
                               const glm::vec3& halfExtents, std::vector<glm::vec3>& corners) const;

private:
    struct Impl;
    explicit NavMeshData(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform
