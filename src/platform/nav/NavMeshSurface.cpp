/*
 * Turns the enabled walkable box colliders under an object into triangles and hands them to the
 * NavigationSystem, which keeps the mesh under this surface's address. Both build calls pass
 * CanBuild first and gather the geometry on the calling thread. The direct build reports failure
 * by its return value and a log entry, the background one through a callback that logs later.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/base/Log.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

bool NavMeshSurface::CanBuild() const {
    // A mesh is only dropped by OnDisable, so a surface that is not enabled may not leave one.
    if (!IsActiveAndEnabled()) {
        Log::Error("NavMeshSurface on '" + Object().Path() +
                   "' is disabled or inactive: nothing built");
        return false;
    }
    return true;
}

// Static and given the path, so the background callback can use it without the surface.
std::string NavMeshSurface::BuildError(const std::string& path, const std::string& error) {
    return "NavMeshSurface on '" + path + "': cannot build the navigation mesh: " + error;
}

bool NavMeshSurface::BuildNavMesh() {
    if (!CanBuild()) {
        return false;
    }
    std::string error;
    if (Engine::Get().GetSystem<NavigationSystem>().BuildMesh(this, CollectGeometry(), _settings,
                                                              error)) {
        return true;
    }
    Log::Error(BuildError(Object().Path(), error));
    return false;
}

bool NavMeshSurface::BuildNavMeshInBackground() {
    if (!CanBuild()) {
        return false;
    }
    // True below means only that the build was started. The callback holds the path by value and
    // never touches the surface.
    Engine::Get().GetSystem<NavigationSystem>().BuildMeshInBackground(
        this, CollectGeometry(), _settings, [path = Object().Path()](const std::string& error) {
            Log::Error(BuildError(path, error));
        });
    return true;
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
    NavMeshGeometry geometry;
    for (const BoxCollider* box : GetComponentsInChildren<BoxCollider>()) {
        if (box->IsWalkable() && box->Enabled()) {
            geometry.AddBox(box->GetTransform().LocalToWorldMatrix(), box->Center(),
                            glm::abs(box->Size()));
        }
    }
    return geometry;
}

void NavMeshSurface::RemoveAllNavMeshData() {
    if (Engine* engine = Engine::Current()) {
        engine->GetSystem<NavigationSystem>().RemoveAllNavMeshData();
    }
}

void NavMeshSurface::OnDisable() {
    // The address is the mesh's key, so it must leave the system, with any build still pending,
    // before the surface goes.
    Engine::Get().GetSystem<NavigationSystem>().RemoveMesh(this);
}

}  // namespace Platform
