/*
 * Keeps navigation meshes by owner, together with the obstacles carved into them and the agents
 * that walk them. A mesh comes either straight from BuildMesh or from a background task that sits
 * in _pending until TakeBackgroundBuilds passes it to Install. Carve only records an obstacle in
 * the meshes; ApplyObstacleChanges makes it count. The position and path queries therefore take in
 * pending builds and apply changes, in that order, before they look at _meshes. When a mesh is
 * added or removed, the agents are placed again.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/base/BackgroundTask.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace Platform {

// The owner is only compared, never dereferenced. The data sits behind a pointer, so its address
// holds when _meshes grows and a FindMesh result stays usable.
struct NavigationSystem::Mesh {
    const void* owner;
    std::unique_ptr<NavMeshData> data;
};

namespace {

// What the build thread hands back to Install: null data means the build failed and the error says
// why.
struct BuiltMesh {
    std::unique_ptr<NavMeshData> data;
    std::string error;
};

// An obstacle without its component pointer, so the build thread has no way to reach scene
// objects.
struct ObstacleCarving {
    std::uint64_t key;
    NavMeshObstacleVolume volume;
};

}  // namespace

struct NavigationSystem::PendingBuild {
    const void* owner;
    std::vector<ObstacleCarving> carvedInto;  // what the build carves: the obstacles at the call
    std::function<void(const std::string&)> onFailed;
    std::unique_ptr<BackgroundTask<BuiltMesh>> build;
};

// The query scratch holds the longest path once, so no walk asked for in play grows it.
NavigationSystem::NavigationSystem() {
    _corners.reserve(NavMeshData::kMaxPathCorners);
}
// Defined here because the header only declares Mesh, PendingBuild and BackgroundTask, and the
// vectors need the complete types to destroy their elements.
NavigationSystem::~NavigationSystem() = default;

// The order matters: finished meshes are swapped in and moved obstacles carved before the agents
// walk, so they step on meshes that match this frame's obstacles. Builds still running are not
// waited for here.
void NavigationSystem::RunPhase(FramePhase /*phase*/) {
    TakeBackgroundBuilds(false);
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
    // Without this, an earlier background build could finish later and add a second mesh for the
    // same owner.
    DropBackgroundBuilds(owner);
    std::erase_if(_meshes, [owner](const Mesh& m) { return m.owner == owner; });
    std::unique_ptr<NavMeshData> data = NavMeshData::Build(geometry, settings, error);
    if (data) {
        for (const CarvedObstacle& carved : _obstacles) {
            data->SetObstacle(carved.key, carved.volume);
        }
        data->ApplyObstacleChanges();
        _meshes.push_back({owner, std::move(data)});
    }
    // Also runs after a failure, because the owner's old mesh is already gone by then.
    PlaceAgentsAgain();
    return error.empty();
}

void NavigationSystem::BuildMeshInBackground(
    const void* owner, NavMeshGeometry geometry, const NavMeshBuildSettings& settings,
    std::function<void(const std::string& error)> onFailed) {
    RemoveMesh(owner);
    // Used twice: the task carves its own copy, and the original stays in _pending so that Install
    // can tell which obstacles changed since.
    std::vector<ObstacleCarving> carvings;
    carvings.reserve(_obstacles.size());
    for (const CarvedObstacle& carved : _obstacles) {
        carvings.push_back({carved.key, carved.volume});
    }
    // The thread gets copies only: the geometry, the settings and the obstacles as they are now.
    auto build = std::make_unique<BackgroundTask<BuiltMesh>>(
        [geometry = std::move(geometry), settings, carvings] {
            BuiltMesh built;
            built.data = NavMeshData::Build(geometry, settings, built.error);
            if (built.data) {
                for (const ObstacleCarving& carving : carvings) {
                    (void)built.data->SetObstacle(carving.key, carving.volume);
                }
                built.data->ApplyObstacleChanges();
            }
            return built;
        });
    _pending.push_back({owner, std::move(carvings), std::move(onFailed), std::move(build)});
    // Its room among the meshes is made now: it is swapped in during play.
    _meshes.reserve(_meshes.size() + _pending.size());
}

// After a removal the index stays put, because the next entry slides into its place. With A, B and
// C pending and only B ready, B is taken at index 1 and C is looked at there next.
void NavigationSystem::TakeBackgroundBuilds(bool wait) {
    // Taken out first: an install places agents, which may query, which would come back here.
    for (std::size_t i = 0; i < _pending.size();) {
        if (wait || _pending[i].build->IsReady()) {
            PendingBuild pending = std::move(_pending[i]);
            _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
            Install(pending);
        } else {
            ++i;
        }
    }
}

// Brings the mesh up to date with the present obstacles before adding it, by comparing them with
// the list it was carved from. If keys 1 and 2 were carved, and meanwhile 1 moved, 2 was
// unregistered and 3 registered, then 1 and 3 are set and 2 is removed. A failed build adds
// nothing and leaves the agents as they are.
void NavigationSystem::Install(PendingBuild& pending) {
    BuiltMesh built = pending.build->Take();
    if (!built.data) {
        if (pending.onFailed) {
            pending.onFailed(built.error);
        }
        return;
    }
    // The obstacles moved, came or went while the mesh was built.
    for (const CarvedObstacle& carved : _obstacles) {
        const auto same = std::find_if(
            pending.carvedInto.begin(), pending.carvedInto.end(),
            [&carved](const auto& c) { return c.key == carved.key && c.volume == carved.volume; });
        if (same == pending.carvedInto.end()) {
            (void)built.data->SetObstacle(carved.key, carved.volume);
        }
    }
    for (const ObstacleCarving& carving : pending.carvedInto) {
        if (std::none_of(_obstacles.begin(), _obstacles.end(),
                         [&carving](const CarvedObstacle& c) { return c.key == carving.key; })) {
            built.data->RemoveObstacle(carving.key);
        }
    }
    if (built.data->HasPendingChanges()) {
        built.data->ApplyObstacleChanges();
    }
    _meshes.push_back({pending.owner, std::move(built.data)});
    PlaceAgentsAgain();
}

// A null owner matches every pending build, which is how RemoveAllNavMeshData uses it. A dropped
// build never reaches Install, so its onFailed is not called.
void NavigationSystem::DropBackgroundBuilds(const void* owner) {
    std::erase_if(_pending, [owner](const PendingBuild& p) { return !owner || p.owner == owner; });
}

void NavigationSystem::RemoveMesh(const void* owner) {
    DropBackgroundBuilds(owner);
    // Dropping a build that was still pending needs no new placing, since no agent could stand on
    // its mesh yet.
    if (std::erase_if(_meshes, [owner](const Mesh& m) { return m.owner == owner; }) > 0) {
        PlaceAgentsAgain();
    }
}

std::size_t NavigationSystem::MeshCount() {
    TakeBackgroundBuilds(true);
    return _meshes.size();
}

const NavMeshData* NavigationSystem::FindMesh(const void* owner) {
    TakeBackgroundBuilds(true);
    const auto it = std::find_if(_meshes.begin(), _meshes.end(),
                                 [owner](const Mesh& m) { return m.owner == owner; });
    return it == _meshes.end() ? nullptr : it->data.get();
}

void NavigationSystem::RemoveAllNavMeshData() {
    DropBackgroundBuilds(nullptr);
    _meshes.clear();
    PlaceAgentsAgain();
}

std::optional<glm::vec3> NavigationSystem::SamplePosition(const glm::vec3& point,
                                                          const glm::vec3& halfExtents) {
    // Must come before the loop over _meshes: Install appends to that vector, which would
    // invalidate the iteration.
    TakeBackgroundBuilds(true);
    ApplyObstacleChanges();
    std::optional<glm::vec3> best;
    for (const Mesh& mesh : _meshes) {
        const std::optional<NavMeshLocation> found = mesh.data->FindNearest(point, halfExtents);
        // On equal distance the mesh that comes first in _meshes wins.
        if (found &&
            (!best || glm::distance(found->position, point) < glm::distance(*best, point))) {
            best = found->position;
        }
    }
    return best;
}

// The mesh nearest to the start is chosen first and the whole path is searched on it alone, so a
// path never crosses from one owner's mesh to another's. The corners go through the shared
// _corners buffer and are then copied into the caller's path.
bool NavigationSystem::CalculatePath(const glm::vec3& from, const glm::vec3& target,
                                     const glm::vec3& halfExtents, NavMeshPath& path) {
    TakeBackgroundBuilds(true);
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
    // Keys count up and are not reused, so an obstacle that leaves and registers again during a
    // background build counts as a new one when Install compares them.
    _obstacles.push_back(
        {&obstacle, _nextObstacleKey++, obstacle.WorldVolume(), Transform::ChangeClock()});
    Carve(_obstacles.back());
}

void NavigationSystem::Unregister(NavMeshObstacle& obstacle) {
    const auto it =
        std::find_if(_obstacles.begin(), _obstacles.end(),
                     [&obstacle](const CarvedObstacle& c) { return c.obstacle == &obstacle; });
    if (it == _obstacles.end()) {
        return;
    }
    // Only meshes already swapped in are told here. For a pending build, Install finds the key
    // missing from _obstacles and removes it then.
    for (const Mesh& mesh : _meshes) {
        mesh.data->RemoveObstacle(it->key);
    }
    _obstacles.erase(it);
}

// Does nothing for an obstacle that is not registered. The stamp is renewed with the volume, so
// RecarveMoved does not take the same change again.
void NavigationSystem::Recarve(NavMeshObstacle& obstacle) {
    if (CarvedObstacle* carved = FindCarved(obstacle)) {
        carved->volume = obstacle.WorldVolume();
        carved->seenAt = Transform::ChangeClock();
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
        // False means that the mesh has no room for the obstacle; the loop goes on, as another
        // mesh may still take it.
        if (!mesh.data->SetObstacle(carved.key, carved.volume)) {
            Log::Error("NavMeshObstacle on '" + carved.obstacle->Object().Path() +
                       "': the navigation mesh holds no more obstacles; this one does not carve");
        }
    }
}

// An obstacle whose transform and ancestors kept still costs a look at its change stamp; one that
// moved has its volume taken again, and only a volume that differs is carved anew.
void NavigationSystem::RecarveMoved() {
    for (CarvedObstacle& carved : _obstacles) {
        if (!carved.obstacle->GetTransform().ChangedSince(carved.seenAt)) {
            continue;
        }
        // Renewed even when the volume turns out the same, otherwise the volume would be taken
        // again every frame.
        carved.seenAt = Transform::ChangeClock();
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

// The pointer leads into _obstacles and holds only until an obstacle is registered or
// unregistered.
NavigationSystem::CarvedObstacle* NavigationSystem::FindCarved(const NavMeshObstacle& obstacle) {
    const auto it =
        std::find_if(_obstacles.begin(), _obstacles.end(),
                     [&obstacle](const CarvedObstacle& c) { return c.obstacle == &obstacle; });
    return it == _obstacles.end() ? nullptr : &*it;
}

}  // namespace Platform
