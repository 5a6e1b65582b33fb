#pragma once

#include <glm/glm.hpp>

namespace Platform {

/// A half-line in world space: every point origin + t * direction with t >= 0.
/// `direction` need not be unit length; distances along a ray are measured in world units.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    [[nodiscard]] glm::vec3 GetPoint(float distance) const {
        return origin + glm::normalize(direction) * distance;
    }
};

}  // namespace Platform
