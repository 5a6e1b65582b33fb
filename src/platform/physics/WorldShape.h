#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Bounds.h"

namespace Platform {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

/// A collider's shape as it stands in the world: its object's position, rotation and scale and
/// the collider's centre are applied. All lengths in world units.
///
/// Scale: a box takes the absolute world scale per axis; a sphere takes the largest absolute
/// axis; a capsule takes |y| for its height and the larger of |x| and |z| for its radius.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    /// World position of the shape's centre.
    glm::vec3 center{0.0f};
    /// World rotation: the box's axes; a capsule runs along the rotated local y axis.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Box only: half the size along each of its own axes.
    glm::vec3 halfExtents{0.0f};
    /// Sphere and capsule.
    float radius = 0.0f;
    /// Capsule only: total height, caps included (never less than 2 * radius).
    float height = 0.0f;

    /// The smallest axis-aligned box holding the shape.
    [[nodiscard]] Bounds AxisAlignedBounds() const;
    /// Box only: the eight corners, in the order (-,-,-), (+,-,-), (-,+,-), (+,+,-), (-,-,+),
    /// (+,-,+), (-,+,+), (+,+,+) of the box's own axes.
    [[nodiscard]] std::array<glm::vec3, 8> BoxCorners() const;
    /// Capsule only: the centres of the two cap spheres (bottom, then top along local y).
    [[nodiscard]] std::array<glm::vec3, 2> CapsuleSegment() const;
};

}  // namespace Platform
