#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "platform/physics/Bounds.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class PhysicsWorld;
class Rigidbody;
struct ColliderState;  // the physics world's own record, private to src/platform/physics

/// A shape that takes part in physics: it is hit by tap rays, pairs with trigger volumes and,
/// when its object carries a Rigidbody, gives that body its shape.
///
/// A collider is in the physics world while it is enabled and its object is active in the
/// hierarchy (OnEnable to OnDisable); it follows its object's world position, rotation and scale,
/// read at the start of each physics step and before each tap ray. A trigger (IsTrigger) is a
/// volume: nothing collides with it, and when it begins to overlap another collider both
/// objects' behaviours receive OnTriggerEnter (see PhysicsWorld for the rules).
///
/// Concrete kinds: BoxCollider, SphereCollider, CapsuleCollider (and CharacterController).
class Collider : public Behaviour {
public:
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    /// A collider turned into a trigger counts as a volume switched on now.
    void SetIsTrigger(bool isTrigger);

    /// Designer flag: the navigation mesh is built on this collider's shape. Physics ignores it.
    [[nodiscard]] bool IsWalkable() const { return _walkable; }
    void SetWalkable(bool walkable) { _walkable = walkable; }

    /// The shape's centre in the object's local space (scaled with the object). Default (0,0,0).
    [[nodiscard]] const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    /// The shape in world space, as of now (it reads the transform; no physics step needed).
    [[nodiscard]] WorldShape GetWorldShape() const;
    /// The smallest world axis-aligned box holding the shape, as of now.
    [[nodiscard]] Bounds WorldBounds() const { return GetWorldShape().AxisAlignedBounds(); }

    /// The Rigidbody on this collider's own object, or null. A non-trigger collider on an
    /// object with an active Rigidbody is part of that body; otherwise it is static (moved only
    /// by its transform).
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    /// The physics world's record while the collider is in the world, else null (internal).
    [[nodiscard]] ColliderState* State() const { return _state.get(); }

protected:
    /// `kind`: the shape every ScaledShape of this collider has.
    Collider(ShapeKind kind, const glm::vec3& center, bool isTrigger, bool walkable);

    /// The shape's kind and dimensions with an absolute world scale applied; centre and
    /// rotation are filled in by GetWorldShape.
    [[nodiscard]] virtual WorldShape ScaledShape(const glm::vec3& absScale) const = 0;
    /// Kinds call this when a dimension changes so that the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    ShapeKind _kind;
    glm::vec3 _center{0.0f};
    bool _isTrigger = false;
    bool _walkable = false;
    std::unique_ptr<ColliderState> _state;
    bool _counted = false;  // in the physics world's count of colliders made
};

}  // namespace Platform
