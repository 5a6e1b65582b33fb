/*
 * Keeps a body's settings in _def and its Bullet body in _state, which is null while the component
 * is out of the world. Setters store a value and then call Refresh, which has the world rebuild a
 * live body. Velocities bypass _def and go straight to the Bullet body.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletState.h"

namespace Platform {
namespace {

// Bullet treats zero mass as static, so a mass of 0 or -2 becomes 1e-6.
constexpr float kMinimumMass = 1e-6f;

Rigidbody::Def Sanitised(Rigidbody::Def def) {
    def.mass = std::max(def.mass, kMinimumMass);
    def.drag = std::max(def.drag, 0.0f);
    def.angularDrag = std::max(def.angularDrag, 0.0f);
    return def;
}

}  // namespace

Rigidbody::Rigidbody(const Def& def) : _def(Sanitised(def)) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
    _def.mass = std::max(mass, kMinimumMass);
    Refresh();
}

void Rigidbody::SetDrag(float drag) {
    _def.drag = std::max(drag, 0.0f);
    Refresh();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _def.angularDrag = std::max(angularDrag, 0.0f);
    Refresh();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_def.isKinematic == isKinematic) {
        return;
    }
    _def.isKinematic = isKinematic;
    Refresh();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _def.useGravity = useGravity;
    Refresh();
}

void Rigidbody::AddForce(const glm::vec3& force) {
    _pendingForce += force;
}

glm::vec3 Rigidbody::Velocity() const {
    return _state ? ToGlm(_state->body->getLinearVelocity()) : glm::vec3(0.0f);
}

// Outside the world the value is dropped, not kept for later.
void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (_state) {
        _state->body->setLinearVelocity(ToBullet(velocity));
        // A sleeping body is not integrated, so it must be woken for the new velocity to move it.
        _state->body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _state ? ToGlm(_state->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (_state) {
        _state->body->setAngularVelocity(ToBullet(angularVelocity));
        _state->body->activate(true);
    }
}

void Rigidbody::OnEnable() {
    Engine::Get().GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // The lookup may find no world, and then there is nothing to leave.
    if (PhysicsWorld* world = Engine::Get().FindSystem<PhysicsWorld>()) {
        world->RemoveBody(*this);
    }
}

void Rigidbody::Refresh() {
    // Without a live body only the stored setting changes.
    if (_state) {
        Engine::Get().GetSystem<PhysicsWorld>().RebuildBody(*this);
    }
}

}  // namespace Platform
