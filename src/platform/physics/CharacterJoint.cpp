/*
 * Holds a joint's settings and passes changes on to the physics world, which owns the work of
 * building the constraint. Enabling adds the joint to the world's list and disabling removes it.
 * In between, most setters store their value and then call Rebuild, which replaces the constraint.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletState.h"

namespace Platform {

CharacterJoint::CharacterJoint(const Def& def) : _def(def), _connectedBody(def.connectedBody) {
    _def.connectedBody = nullptr;  // the Ref is the one that knows when the body is gone
}

// Defined here because destroying the unique_ptr needs the complete JointState, which the header
// only declares.
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::SetAxis(const glm::vec3& axis) {
    _def.axis = axis;
    Rebuild();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& swingAxis) {
    _def.swingAxis = swingAxis;
    Rebuild();
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    Rebuild();
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    _def.anchor = anchor;
    Rebuild();
}

void CharacterJoint::SetConnectedAnchor(const glm::vec3& anchor) {
    // While auto configuration is on, the next successful connection overwrites this value.
    _def.connectedAnchor = anchor;
    Rebuild();
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    _def.lowTwistLimit = limit;
    Rebuild();
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    _def.highTwistLimit = limit;
    Rebuild();
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    _def.swing1Limit = limit;
    Rebuild();
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    _def.swing2Limit = limit;
    Rebuild();
}

void CharacterJoint::SetAutoConfigureConnectedAnchor(bool on) {
    _def.autoConfigureConnectedAnchor = on;
    Rebuild();
}

void CharacterJoint::OnEnable() {
    Engine::Get().GetSystem<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    // The world is looked up without being required, so disabling does nothing when there is none.
    if (PhysicsWorld* world = Engine::Get().FindSystem<PhysicsWorld>()) {
        world->RemoveJoint(*this);
    }
}

void CharacterJoint::Rebuild() {
    if (PhysicsWorld* world = Engine::Get().FindSystem<PhysicsWorld>()) {
        // The world ignores a joint that is not in its list, so a setter on a disabled joint only
        // stores the value for later.
        world->RebuildJoint(*this);
    }
}

}  // namespace Platform
