#pragma once

#include "platform/nav/NavMeshTypes.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

/// Carves its shape out of the navigation meshes while enabled and active; disabled or
/// deactivated, the hole closes. The hole is widened by each mesh's agent radius, so no agent
/// squeezes past the shape. Changes reach path queries at once (see NavigationSystem).
///
/// The shape follows the object: centre and sizes are in the object's local space, scaled by
/// its world scale; a box turns with the object's yaw only.
class NavMeshObstacle final : public Behaviour {
public:
    [[nodiscard]] NavMeshObstacleShape Shape() const { return _shape; }
    void SetShape(NavMeshObstacleShape shape);
    /// Centre of the shape in local space. Default (0, 0, 0).
    [[nodiscard]] const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// Cylinder radius, metres before scaling. Default 0.5.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Cylinder height, metres before scaling. Default 2.
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    /// Box size, metres before scaling. Default (1, 1, 1).
    [[nodiscard]] const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    /// The volume carved now, in world space, before widening.
    [[nodiscard]] NavMeshObstacleVolume WorldVolume() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Cylinder;
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    glm::vec3 _size{1.0f};
    bool _carving = false;  // registered with the navigation system
};

}  // namespace Platform
