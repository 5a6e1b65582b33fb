#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/nav/DetourMemory.h"
#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Engine.h"

namespace Platform {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
template <typename T>
class BackgroundTask;

/// The engine's navigation world: the meshes built by surfaces, the obstacles that carve them and
/// the agents that walk them. Reach it with `engine.GetSystem<NavigationSystem>()`.
///
/// Carving: an enabled obstacle is carved into every mesh, widened by that mesh's agent radius.
/// Enabling, disabling or editing an obstacle takes effect before the next path query or, at the
/// latest, in this frame's Navigation phase; a moved obstacle is re-carved in the Navigation phase.
/// In the Navigation phase the agents then walk their paths.
class NavigationSystem final : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    [[nodiscard]] std::span<const FramePhase> Phases() const override { return kPhases; }
    void RunPhase(FramePhase phase) override;

    // Meshes ------------------------------------------------------------------------------------
    /// Builds a mesh from `geometry` for `owner` (any stable address, e.g. a surface), replacing
    /// the mesh `owner` built before, and carves the enabled obstacles into it. On failure `owner`
    /// has no mesh afterwards, `error` says why and false is returned.
    bool BuildMesh(const void* owner, const NavMeshGeometry& geometry,
                   const NavMeshBuildSettings& settings, std::string& error);
    /// As BuildMesh, with the polygons built and carved on a thread of their own, so the frame
    /// that asks pays only for copying `geometry` in. The mesh `owner` had goes at once. The new
    /// one is swapped in by the Navigation phase of the first frame after it is ready or, if
    /// anything asks about meshes before that (a query, MeshCount, FindMesh), then, waiting for
    /// it: to game code the mesh is there from the call on. Obstacles changed meanwhile are
    /// carved in when it is swapped in. A failed build leaves `owner` without a mesh and calls
    /// `onFailed` with the reason, on the main thread.
    void BuildMeshInBackground(const void* owner, NavMeshGeometry geometry,
                               const NavMeshBuildSettings& settings,
                               std::function<void(const std::string& error)> onFailed);
    /// Drops the mesh `owner` built or is building, if any.
    void RemoveMesh(const void* owner);
    /// Drops every mesh, built or building: until the next build no point is on a mesh and every
    /// path fails.
    void RemoveAllNavMeshData();
    [[nodiscard]] std::size_t MeshCount();
    /// The mesh `owner` built; null when it has none. Valid until that mesh is rebuilt or removed.
    [[nodiscard]] const NavMeshData* FindMesh(const void* owner);

    // Queries -----------------------------------------------------------------------------------
    /// The mesh point nearest to `point` inside the box of `halfExtents` round it, on whichever
    /// mesh comes closest; nothing when no mesh passes through the box.
    [[nodiscard]] std::optional<glm::vec3> SamplePosition(const glm::vec3& point,
                                                          const glm::vec3& halfExtents);
    /// A path from the mesh point nearest `from` to the one nearest `target` (each searched within
    /// `halfExtents`), on the mesh under `from`. Returns whether a path was found, complete or
    /// partial; `path` is invalid and empty when not.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& target, const glm::vec3& halfExtents,
                       NavMeshPath& path);

    // Components (called from their OnEnable / OnDisable) -----------------------------------------
    void Register(NavMeshObstacle& obstacle);
    void Unregister(NavMeshObstacle& obstacle);
    /// The obstacle's shape changed: carve it anew.
    void Recarve(NavMeshObstacle& obstacle);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    /// Rebuilds now the tiles that obstacle changes touched. Queries and the Navigation phase do
    /// this themselves; calling it earlier only moves the cost.
    void ApplyObstacleChanges();

    /// Obstacles carved into each mesh (diagnostics and tests).
    [[nodiscard]] std::size_t CarvedObstacleCount() const { return _obstacles.size(); }

private:
    static constexpr std::array<FramePhase, 1> kPhases{FramePhase::Navigation};

    struct Mesh;
    struct PendingBuild;
    struct CarvedObstacle {
        NavMeshObstacle* obstacle;
        std::uint64_t key;
        NavMeshObstacleVolume volume;
        /// Transform::ChangeClock() when `volume` was taken.
        std::uint64_t seenAt;
    };

    void Carve(const CarvedObstacle& carved);
    void RecarveMoved();
    void PlaceAgentsAgain();
    CarvedObstacle* FindCarved(const NavMeshObstacle& obstacle);
    /// Swaps in the background builds that are ready (`wait`: all of them, waiting).
    void TakeBackgroundBuilds(bool wait);
    void Install(PendingBuild& pending);
    void DropBackgroundBuilds(const void* owner);

    DetourMemory _detourMemory;  // first, so it outlives every mesh and bake below
    std::vector<Mesh> _meshes;
    std::vector<PendingBuild> _pending;
    std::vector<CarvedObstacle> _obstacles;
    std::vector<NavMeshAgent*> _agents;
    std::vector<glm::vec3> _corners;  // query scratch
    std::uint64_t _nextObstacleKey = 1;
};

}  // namespace Platform
