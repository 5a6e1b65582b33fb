// The physics world's character joints as Bullet cone-twist constraints.
#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/PhysicsWorldImpl.h"

namespace Platform {
namespace {

// Bullet needs a non-zero limit span; this is below a tenth of a degree.
constexpr float kSmallestSpan = 1e-3f;

float Span(float degrees) {
    return std::max(glm::radians(std::abs(degrees)), kSmallestSpan);
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

// The joint's frame in its body's space: x along the axis, y along the swing axis.
btTransform JointFrame(const CharacterJoint::Def& def, const glm::vec3& scale) {
    const glm::vec3 x =
        glm::length(def.axis) > 1e-6f ? glm::normalize(def.axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = def.swingAxis - x * glm::dot(def.swingAxis, x);
    if (glm::length(y) < 1e-6f) {
        // A swing axis along the twist axis: any perpendicular will do.
        y = glm::cross(x, std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    }
    y = glm::normalize(y);
    const glm::quat axes = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
    return btTransform(ToBullet(axes), ToBullet(def.anchor * scale));
}

}  // namespace

bool PhysicsWorld::Impl::Uses(const JointState& joint, const btRigidBody* body) {
    return &joint.constraint->getRigidBodyA() == body || &joint.constraint->getRigidBodyB() == body;
}

void PhysicsWorld::Impl::Connect(CharacterJoint& joint) {
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* connected = joint.ConnectedBody();
    if (!own || !own->State() || own == connected || (connected && !connected->State())) {
        return;
    }
    const CharacterJoint::Def& def = joint._def;
    btRigidBody& ownBody = *own->State()->body;
    const btTransform frameOwn = JointFrame(def, own->GetTransform().LossyScale());
    const btTransform frameWorld = ownBody.getWorldTransform() * frameOwn;
    btRigidBody& base = connected ? *connected->State()->body : btTypedConstraint::getFixedBody();
    btTransform frameBase = base.getWorldTransform().inverse() * frameWorld;
    const glm::vec3 baseScale =
        connected ? connected->GetTransform().LossyScale() : glm::vec3(1.0f);
    if (def.autoConfigureConnectedAnchor) {
        joint._def.connectedAnchor = SafeDivide(ToGlm(frameBase.getOrigin()), baseScale);
    } else {
        frameBase.setOrigin(ToBullet(def.connectedAnchor * baseScale));
    }
    // Bullet's twist span is symmetric: turn the own frame back by the middle of the
    // range, so that [low, high] about the axis maps to ±half the range. Turning about x
    // leaves the swing cone, measured on x, as it was.
    const float low = glm::radians(def.lowTwistLimit.limit);
    const float high = glm::radians(def.highTwistLimit.limit);
    const btTransform untwist(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), -(low + high) * 0.5f));
    auto constraint =
        std::make_unique<btConeTwistConstraint>(base, ownBody, frameBase, frameOwn * untwist);
    // Bullet's first swing span turns about the frame's z axis, the second about its y
    // axis (the swing axis).
    constraint->setLimit(Span(def.swing2Limit.limit), Span(def.swing1Limit.limit),
                         std::max((high - low) * 0.5f, kSmallestSpan));
    world.addConstraint(constraint.get(), true);
    joint._state = std::make_unique<JointState>();
    joint._state->constraint = std::move(constraint);
}

void PhysicsWorld::Impl::ConnectPendingJoints() {
    for (CharacterJoint* joint : joints) {
        if (!joint->_state) {
            Connect(*joint);
        }
    }
}

void PhysicsWorld::Impl::Disconnect(CharacterJoint& joint) {
    if (joint._state) {
        world.removeConstraint(joint._state->constraint.get());
        joint._state.reset();
    }
}

}  // namespace Platform
