/*
 * Turns an obstacle's local shape into a world-space volume and tells NavigationSystem when to
 * add, recarve or drop it; setters store their value before notifying.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/nav/NavigationSystem.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    _shape = shape;
    Changed();
}

void NavMeshObstacle::SetCenter(const glm::vec3& center) {
    _center = center;
    Changed();
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = radius;
    Changed();
}

void NavMeshObstacle::SetHeight(float height) {
    _height = height;
    Changed();
}

void NavMeshObstacle::SetSize(const glm::vec3& size) {
    _size = size;
    Changed();
}

NavMeshObstacleVolume NavMeshObstacle::WorldVolume() const {
    const Transform& transform = GetTransform();
    // Mirrored objects have negative scale, which would otherwise make the sizes below negative.
    const glm::vec3 scale = glm::abs(transform.LossyScale());
    NavMeshObstacleVolume volume;
    volume.shape = _shape;
    volume.center = transform.TransformPoint(_center);
    // The cylinder stays round under uneven scaling by taking the wider axis: radius 0.5 at scale
    // (1, 1, 3) becomes 1.5.
    volume.radius = _radius * std::max(scale.x, scale.z);
    volume.height = _height * scale.y;
    volume.halfExtents = _size * scale * 0.5f;
    const glm::vec3 forward = transform.Forward();
    // Measured from +Z towards +X, so forward (1, 0, 0) gives pi/2.
    volume.yawRadians = std::atan2(forward.x, forward.z);
    return volume;
}

void NavMeshObstacle::OnEnable() {
    _carving = true;
    Engine::Get().GetSystem<NavigationSystem>().Register(*this);
}

void NavMeshObstacle::OnDisable() {
    _carving = false;
    Engine::Get().GetSystem<NavigationSystem>().Unregister(*this);
}

// While disabled, setters only store; the next OnEnable registers the obstacle with those values.
void NavMeshObstacle::Changed() {
    if (_carving) {
        Engine::Get().GetSystem<NavigationSystem>().Recarve(*this);
    }
}

}  // namespace Platform
