/*
 * Keeps a capsule's radius and total height and scales them to world size.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace Platform {

CapsuleCollider::CapsuleCollider(const Def& def)
    : Collider(ShapeKind::Capsule, def.center, def.isTrigger, def.walkable),
      _radius(def.radius),
      _height(def.height) {}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

WorldShape CapsuleCollider::ScaledShape(const glm::vec3& absScale) const {
    WorldShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = std::abs(_radius) * std::max(absScale.x, absScale.z);
    // Radius 0.5 and height 2 at scale (2, 1, 3) give radius 1.5; the scaled height 2 is then
    // raised to 3, which is a sphere.
    shape.height = std::max(std::abs(_height) * absScale.y, 2.0f * shape.radius);
    return shape;
}

}  // namespace Platform
