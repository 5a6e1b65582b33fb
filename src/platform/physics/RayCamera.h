#pragma once

#include <glm/glm.hpp>

#include "platform/base/Ray.h"

namespace Platform {

/// The view through which the player taps the world: the main camera implements it (rendering
/// side) and hands itself to PhysicsWorld::SetTapCamera. Orthographic or perspective alike.
class RayCamera {
public:
    virtual ~RayCamera() = default;
    /// The ray through a screen position in pixels (origin (0, 0) at the top left), starting on
    /// the near plane and pointing into the scene.
    [[nodiscard]] virtual Ray ScreenPointToRay(const glm::vec2& screenPixels) const = 0;
    /// The ray the camera would cast through a world point: from the camera (perspective) or
    /// along the view direction (orthographic), passing through `worldPoint`.
    [[nodiscard]] virtual Ray RayThroughWorldPoint(const glm::vec3& worldPoint) const = 0;
};

}  // namespace Platform
