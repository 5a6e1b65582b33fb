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
        navMeshSurface->BuildNavMesh();
    }
}

}  // namespace Brewline
