/*
 * Links a collider component to the physics world. Construction reserves room for it, enabling
 * creates its world record and disabling drops that record. The record decides how a change is
 * handled: with one, the world is told to rebuild; without one, the new value simply waits for the
 * next enable.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletState.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

// The world makes room for a collider as it is built (most first switch on later, in play).
Collider::Collider(ShapeKind kind, const glm::vec3& center, bool isTrigger, bool walkable)
    : _kind(kind), _center(center), _isTrigger(isTrigger), _walkable(walkable) {
    if (Engine* engine = Engine::Current()) {
        engine->GetSystem<PhysicsWorld>().NoteColliderMade(kind);
        // A collider built with no engine is never counted, and the destructor must then leave the
        // count alone.
        _counted = true;
    }
}

Collider::~Collider() {
    Engine* engine = Engine::Current();
    PhysicsWorld* world = engine && _counted ? engine->FindSystem<PhysicsWorld>() : nullptr;
    if (world) {
        world->NoteColliderGone(_kind);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) {
        return;
    }
    if (!_state) {
        _isTrigger = isTrigger;
        return;
    }
    // Leaving and joining again: a new volume is switched on, and a former one stops pairing.
    PhysicsWorld& world = Engine::Get().GetSystem<PhysicsWorld>();
    world.RemoveCollider(*this);
    // The flag changes between the two calls because AddCollider reads it to choose between a
    // volume of its own and a part of the body.
    _isTrigger = isTrigger;
    world.AddCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_state) {
        Engine::Get().GetSystem<PhysicsWorld>().RebuildCollider(*this);
    }
}

WorldShape Collider::GetWorldShape() const {
    const Transform& transform = GetTransform();
    // The scale is made absolute for the dimensions only; the centre goes through the full
    // transform, so a mirrored object still moves it to the mirrored side.
    WorldShape shape = ScaledShape(glm::abs(transform.LossyScale()));
    shape.center = transform.TransformPoint(_center);
    shape.rotation = transform.Rotation();
    return shape;
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    Engine::Get().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = Engine::Get().FindSystem<PhysicsWorld>()) {
        world->RemoveCollider(*this);
    }
}

}  // namespace Platform
