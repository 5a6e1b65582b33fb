/*
 * Describes the physics components to the content registry, pairing each field name with the
 * getter and setter that serve it. Small templates add the fields that collider kinds share, so
 * each kind lists only what is its own. Joint limits need a custom field, because content holds a
 * single angle where the component holds a struct. Values go in through the ordinary setters, so
 * the components' own change handling runs for each.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {
namespace {

// Fields every collider kind shares.
template <typename T>
ComponentTypeBuilder<T>& ColliderFields(ComponentTypeBuilder<T>& type) {
    // Returns the builder so that a caller can chain the fields of its own kind.
    return type.Property("center", &Collider::Center, &Collider::SetCenter)
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Property("walkable", &Collider::IsWalkable, &Collider::SetWalkable);
}

template <typename T>
void CapsuleFields(ComponentTypeBuilder<T>& type) {
    // Works for T as CapsuleCollider or a class derived from it, since the accessors are the base
    // class's.
    ColliderFields(type)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
}

using LimitGetter = const SoftJointLimit& (CharacterJoint::*)() const;
using LimitSetter = void (CharacterJoint::*)(const SoftJointLimit&);

// Content gives a joint limit as its angle in degrees; bounce and contact distance stay 0.
FieldSpec LimitField(std::string name, LimitGetter get, LimitSetter set) {
    // The lambdas capture the member pointers by value because they outlive this call. Their casts
    // are unchecked, so attach this field only to CharacterJoint.
    return {
        .name = std::move(name),
        .read = [set](const FieldInput& in) -> FieldSetter {
            // Reading decodes the angle once and keeps it in the returned setter, which applies it
            // when given a component. An angle of 25 arrives as {25, 0, 0}, replacing any
            // bounciness or contact distance set before.
            return [set, stored = FieldCodec<float>::Read(in)](Component& c, const BuildScope& s) {
                (static_cast<CharacterJoint&>(c).*set)({FieldCodec<float>::Make(stored, s)});
            };
        },
        .write =
            [get](const Component& c, FieldOutput& out) {
                // Only the angle is written, so the other two members do not survive a save and
                // load.
                return FieldCodec<float>::Write(
                    (static_cast<const CharacterJoint&>(c).*get)().limit, out);
            },
    };
}

void RegisterBodiesAndJoints(ComponentRegistry& registry) {
    registry.Register<Rigidbody>()
        .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity);
    // The connected anchor is not a field: with auto configuration off, a new joint uses (0, 0, 0)
    // in the connected body's space unless code sets it.
    registry.Register<CharacterJoint>()
        .Property("axis", &CharacterJoint::Axis, &CharacterJoint::SetAxis)
        .Property("swingAxis", &CharacterJoint::SwingAxis, &CharacterJoint::SetSwingAxis)
        .Property("connectedBody", &CharacterJoint::ConnectedBody,
                  &CharacterJoint::SetConnectedBody)
        .Property("anchor", &CharacterJoint::Anchor, &CharacterJoint::SetAnchor)
        .Property("autoConfigureConnectedAnchor", &CharacterJoint::AutoConfigureConnectedAnchor,
                  &CharacterJoint::SetAutoConfigureConnectedAnchor)
        .Property("enablePreprocessing", &CharacterJoint::EnablePreprocessing,
                  &CharacterJoint::SetEnablePreprocessing)
        .CustomField(LimitField("lowTwistLimit", &CharacterJoint::LowTwistLimit,
                                &CharacterJoint::SetLowTwistLimit))
        .CustomField(LimitField("highTwistLimit", &CharacterJoint::HighTwistLimit,
                                &CharacterJoint::SetHighTwistLimit))
        .CustomField(LimitField("swing1Limit", &CharacterJoint::Swing1Limit,
                                &CharacterJoint::SetSwing1Limit))
        .CustomField(LimitField("swing2Limit", &CharacterJoint::Swing2Limit,
                                &CharacterJoint::SetSwing2Limit));
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // The helpers take the builder by reference, so each one is held in a local first.
    auto box = registry.Register<BoxCollider>();
    ColliderFields(box).Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    auto sphere = registry.Register<SphereCollider>();
    ColliderFields(sphere).Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    auto capsule = registry.Register<CapsuleCollider>();
    CapsuleFields(capsule);
    // Adds no fields beyond the capsule's, but needs its own registration for content to create
    // this type.
    auto controller = registry.Register<CharacterController>();
    CapsuleFields(controller);
    RegisterBodiesAndJoints(registry);
}

}  // namespace Platform
