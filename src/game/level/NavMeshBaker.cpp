#include "game/level/NavMeshBaker.h"

#include "platform/nav/NavMeshSurface.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {

const Platform::InvokeTable& NavMeshBaker::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<NavMeshBaker>({
        {"BakeNavMesh", &NavMeshBaker::BakeNavMesh},
    });
    return table;
}

void NavMeshBaker::Awake() {
    navMeshSurface = Object().GetComponent<Platform::NavMeshSurface>();
    Platform::NavMeshSurface::RemoveAllNavMeshData();
    Invoke("BakeNavMesh", kBakeDelay);
}

void NavMeshBaker::BakeNavMesh() {
    if (navMeshSurface) {
        // Off the frame: the polygons of a board take a few milliseconds to build.
        navMeshSurface->BuildNavMeshInBackground();
    }
}

}  // namespace Brewline
