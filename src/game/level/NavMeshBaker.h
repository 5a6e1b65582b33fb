#pragma once

#include "platform/scene/Behaviour.h"

namespace Platform {
class NavMeshSurface;
}  // namespace Platform

namespace Brewline {

/// Rebuilds the navigation mesh the cups walk on whenever it is created: it removes every mesh
/// built before (the previous level's too) at once and bakes its own surface 0.25 s of game time
/// later, so for that quarter second no cup finds a path.
class NavMeshBaker final : public Platform::Behaviour {
public:
    static constexpr float kBakeDelay = 0.25f;

    /// The surface on the same object, fetched when the baker is created.
    Platform::NavMeshSurface* navMeshSurface = nullptr;

    /// Builds the surface's mesh from the scene as it stands now. Invoked by name.
    void BakeNavMesh();

    void Awake() override;
    [[nodiscard]] const Platform::InvokeTable& Invokables() const override;
};

}  // namespace Brewline
