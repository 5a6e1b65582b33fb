#pragma once

#include <glm/glm.hpp>

namespace Platform {

/// An axis-aligned box in world units. An empty box (nothing added yet) has min > max.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    [[nodiscard]] glm::vec3 Center() const { return (min + max) * 0.5f; }
    [[nodiscard]] glm::vec3 Size() const { return max - min; }
    [[nodiscard]] glm::vec3 Extents() const { return (max - min) * 0.5f; }
    [[nodiscard]] bool Contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    /// True when the boxes share at least a point (touching counts).
    [[nodiscard]] bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(min, other.max)) &&
               glm::all(glm::lessThanEqual(other.min, max));
    }
};

}  // namespace Platform
