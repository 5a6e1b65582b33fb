#pragma once

#include <string>

#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// Builds a navigation mesh from the walkable geometry under its object: every enabled box
/// collider marked walkable (Collider::IsWalkable) on this object or its active descendants,
/// as placed at the moment of the build. Nothing is built on its own; call BuildNavMesh().
///
/// A surface has at most one mesh: building again replaces it. Disabling or destroying the
/// surface removes its mesh.
class NavMeshSurface final : public Behaviour {
public:
    /// Designer-set: agent radius, height, max slope, step height and cell size.
    [[nodiscard]] const NavMeshBuildSettings& BuildSettings() const { return _settings; }
    /// Takes effect at the next BuildNavMesh().
    void SetBuildSettings(const NavMeshBuildSettings& settings) { _settings = settings; }

    /// Builds the mesh now, carving in every enabled obstacle. On failure (bad settings, no
    /// walkable geometry, the surface disabled or inactive) logs an error that names this object,
    /// leaves the surface without a mesh and returns false.
    bool BuildNavMesh();
    /// As BuildNavMesh, with the geometry taken now and the polygons built on a thread of their
    /// own (NavigationSystem::BuildMeshInBackground): to queries the mesh is there at once. A
    /// build that fails logs its error when it ends. False, with the same log, when the surface
    /// is disabled or inactive.
    bool BuildNavMeshInBackground();
    /// The walkable triangles a build would use now.
    [[nodiscard]] NavMeshGeometry CollectGeometry() const;

    /// Removes every navigation mesh of the running engine, whichever surface built it: until
    /// the next build no agent is on a mesh and every path computation fails.
    static void RemoveAllNavMeshData();

    void OnDisable() override;

private:
    [[nodiscard]] bool CanBuild() const;
    [[nodiscard]] static std::string BuildError(const std::string& path, const std::string& error);

    NavMeshBuildSettings _settings;
};

}  // namespace Platform
