/*
 * Works out a shape's bounds, box corners and capsule end centres afresh on each call from its
 * stored pose and measures. A capsule's bounds are built on the same segment that CapsuleSegment
 * returns.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>

namespace Platform {

Bounds WorldShape::AxisAlignedBounds() const {
    switch (kind) {
        case ShapeKind::Box: {
            // Each world axis reaches as far as the box's rotated half-axes project onto it.
            const glm::mat3 axes = glm::mat3_cast(rotation);
            const glm::vec3 reach = glm::abs(axes[0]) * halfExtents.x +
                                    glm::abs(axes[1]) * halfExtents.y +
                                    glm::abs(axes[2]) * halfExtents.z;
            return {center - reach, center + reach};
        }
        case ShapeKind::Sphere:
            return {center - glm::vec3(radius), center + glm::vec3(radius)};
        case ShapeKind::Capsule: {
            const auto [bottom, top] = CapsuleSegment();
            // Rotation can put the bottom centre above the top one, so the ends are sorted per
            // axis before the radius widens them.
            return {glm::min(bottom, top) - glm::vec3(radius),
                    glm::max(bottom, top) + glm::vec3(radius)};
        }
    }
    return {center, center};
}

std::array<glm::vec3, 8> WorldShape::BoxCorners() const {
    std::array<glm::vec3, 8> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Bits 0, 1 and 2 of i choose the signs of x, y and z: i = 5 gives (+,-,+).
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corners[i] = center + rotation * (sign * halfExtents);
    }
    return corners;
}

std::array<glm::vec3, 2> WorldShape::CapsuleSegment() const {
    // Height 4 and radius 0.5 give 1.5; a height under two radii clamps to 0, leaving both centres
    // together.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const glm::vec3 up = rotation * glm::vec3(0.0f, half, 0.0f);
    return {center - up, center + up};
}

}  // namespace Platform
