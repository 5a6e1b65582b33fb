/*
 * Stores a box's edge lengths and derives the half extents from them.
 */
#include "platform/physics/BoxCollider.h"

namespace Platform {

BoxCollider::BoxCollider(const Def& def)
    : Collider(ShapeKind::Box, def.center, def.isTrigger, def.walkable), _size(def.size) {}

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

WorldShape BoxCollider::ScaledShape(const glm::vec3& absScale) const {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    // A size of (2, -4, 1) at scale (1, 1, 3) gives half extents (1, 2, 1.5).
    shape.halfExtents = glm::abs(_size) * 0.5f * absScale;
    return shape;
}

}  // namespace Platform
