#pragma once

// Private to src/platform/physics: the Bullet objects behind the public components.

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/physics/WorldShape.h"

namespace Platform {

class Collider;
class Rigidbody;

/// Collision groups; a pair is tested only when each one's group is in the other's mask.
namespace CollisionGroup {
inline constexpr int kStatic = 1 << 0;
inline constexpr int kKinematic = 1 << 1;
inline constexpr int kDynamic = 1 << 2;
inline constexpr int kTrigger = 1 << 3;
inline constexpr int kAll = kStatic | kKinematic | kDynamic | kTrigger;
}  // namespace CollisionGroup

/// What a Bullet collision object's user index says its user pointer is.
enum class OwnerKind : int { Collider = 1, Body = 2 };

struct ColliderState {
    // Trigger volumes are switched on and off through play (a cup's tap volumes).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* state, std::size_t size) noexcept {
        BlockPool::Release(state, size);
    }

    /// The shape in world units, as last built (kind and dimensions only).
    WorldShape built;
    std::unique_ptr<btCollisionShape> shape;
    /// Set when the collider is standalone (static or trigger); null when it is part of a
    /// Rigidbody's compound shape.
    std::unique_ptr<btCollisionObject> object;
    /// Transform::ChangeClock() when the pose was last copied.
    std::uint64_t syncedAt = 0;
    /// When the collider became a switched-on volume (triggers only; larger is later).
    std::uint64_t switchedOn = 0;
};

struct BodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    /// The colliders whose shapes make up `compound`, child index = position.
    std::vector<Collider*> parts;
    std::uint64_t syncedAt = 0;
};

struct JointState {
    std::unique_ptr<btConeTwistConstraint> constraint;
};

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace Platform
