/*
 * Turns a radius and an object's scale into a world-space sphere.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace Platform {

SphereCollider::SphereCollider(const Def& def)
    : Collider(ShapeKind::Sphere, def.center, def.isTrigger, def.walkable), _radius(def.radius) {}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

WorldShape SphereCollider::ScaledShape(const glm::vec3& absScale) const {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    shape.radius = std::abs(_radius) * glm::max(absScale.x, glm::max(absScale.y, absScale.z));
    return shape;
}

}  // namespace Platform
