#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace Platform {

struct NavigationSystem::Mesh {
    const void* owner;
    std::unique_ptr<NavMeshData> data;
};

NavigationSystem::NavigationSystem() = default;
NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::RunPhase(FramePhase /*phase*/) {
    RecarveMoved();
    ApplyObstacleChanges();
    // Index loop: an agent's step never registers or leaves, but stays safe if one did.
    const float dt = Time::DeltaTime();
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        _agents[i]->Walk(dt);
    }
}

bool NavigationSystem::BuildMesh(const void* owner, const NavMeshGeometry& geometry,
                                 const NavMeshBuildSettings& settings, std::string& error) {
    std::erase_if(_meshes, [owner](const Mesh& m) { return m.owner == owner; });
    std::unique_ptr<NavMeshData> data = NavMeshData::Build(geometry, settings, error);
    if (data) {
        for (const CarvedObstacle& carved : _obstacles) {
            data->SetObstacle(carved.key, carved.volume);
        }
        data->ApplyObstacleChanges();
        _meshes.push_back({owner, std::move(data)});
    }
    PlaceAgentsAgain();
    return error.empty();
}

void NavigationSystem::RemoveMesh(const void* owner) {
    if (std::erase_if(_meshes, [owner](const Mesh& m) { return m.owner == owner; }) > 0) {
        PlaceAgentsAgain();
    }
}

std::size_t NavigationSystem::MeshCount() const {
    return _meshes.size();
}

const NavMeshData* NavigationSystem::FindMesh(const void* owner) const {
    const auto it = std::find_if(_meshes.begin(), _meshes.end(),
                                 [owner](const Mesh& m) { return m.owner == owner; });
    return it == _meshes.end() ? nullptr : it->data.get();
}

void NavigationSystem::RemoveAllNavMeshData() {
    _meshes.clear();
    PlaceAgentsAgain();
}

std::optional<glm::vec3> NavigationSystem::SamplePosition(const glm::vec3& point,
                                                          const glm::vec3& halfExtents) {
    ApplyObstacleChanges();
    std::optional<glm::vec3> best;
    for (const Mesh& mesh : _meshes) {
        const std::optional<NavMeshLocation> found = mesh.data->FindNearest(point, halfExtents);
        if (found &&
            (!best || glm::distance(found->position, point) < glm::distance(*best, point))) {
            best = found->position;
        }
    }
    return best;
}

bool NavigationSystem::CalculatePath(const glm::vec3& from, const glm::vec3& target,
                                     const glm::vec3& halfExtents, NavMeshPath& path) {
    ApplyObstacleChanges();
    const NavMeshData* under = nullptr;
    NavMeshLocation start;
    for (const Mesh& mesh : _meshes) {
        const std::optional<NavMeshLocation> found = mesh.data->FindNearest(from, halfExtents);
        if (found && (!under ||
                      glm::distance(found->position, from) < glm::distance(start.position, from))) {
            under = mesh.data.get();
            start = *found;
        }
    }
    if (!under) {
        path.ClearCorners();
        return false;
    }
    const NavMeshPathStatus status = under->FindPath(start, target, halfExtents, _corners);
    path.Assign(status, _corners);
    return status != NavMeshPathStatus::PathInvalid;
}

void NavigationSystem::Register(NavMeshObstacle& obstacle) {
    if (FindCarved(obstacle)) {
        return;
    }
    _obstacles.push_back({&obstacle, _nextObstacleKey++, obstacle.WorldVolume()});
    Carve(_obstacles.back());
}

void NavigationSystem::Unregister(NavMeshObstacle& obstacle) {
    const auto it =
        std::find_if(_obstacles.begin(), _obstacles.end(),
                     [&obstacle](const CarvedObstacle& c) { return c.obstacle == &obstacle; });
    if (it == _obstacles.end()) {
        return;
    }
    for (const Mesh& mesh : _meshes) {
        mesh.data->RemoveObstacle(it->key);
    }
    _obstacles.erase(it);
}

void NavigationSystem::Recarve(NavMeshObstacle& obstacle) {
    if (CarvedObstacle* carved = FindCarved(obstacle)) {
        carved->volume = obstacle.WorldVolume();
        Carve(*carved);
    }
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) {
        _agents.push_back(&agent);
    }
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    std::erase(_agents, &agent);
}

void NavigationSystem::Carve(const CarvedObstacle& carved) {
    for (const Mesh& mesh : _meshes) {
        if (!mesh.data->SetObstacle(carved.key, carved.volume)) {
            Log::Error("NavMeshObstacle on '" + carved.obstacle->Object().Path() +
                       "': the navigation mesh holds no more obstacles; this one does not carve");
        }
    }
}

// Obstacles that stand still cost one comparison; only a moved one is carved anew.
void NavigationSystem::RecarveMoved() {
    for (CarvedObstacle& carved : _obstacles) {
        const NavMeshObstacleVolume now = carved.obstacle->WorldVolume();
        if (now != carved.volume) {
            carved.volume = now;
            Carve(carved);
        }
    }
}

void NavigationSystem::ApplyObstacleChanges() {
    for (const Mesh& mesh : _meshes) {
        if (mesh.data->HasPendingChanges()) {
            mesh.data->ApplyObstacleChanges();
        }
    }
}

void NavigationSystem::PlaceAgentsAgain() {
    for (NavMeshAgent* agent : _agents) {
        agent->Place();
    }
}

NavigationSystem::CarvedObstacle* NavigationSystem::FindCarved(const NavMeshObstacle& obstacle) {
    const auto it =
        std::find_if(_obstacles.begin(), _obstacles.end(),
                     [&obstacle](const CarvedObstacle& c) { return c.obstacle == &obstacle; });
    return it == _obstacles.end() ? nullptr : &*it;
}

}  // namespace Platform
