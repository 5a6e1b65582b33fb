#include "platform/physics/PhysicsComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {
namespace {

// Fields every collider kind shares.
template <typename T>
ComponentTypeBuilder<T>& ColliderFields(ComponentTypeBuilder<T>& type) {
    return type.Property("center", &Collider::Center, &Collider::SetCenter)
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
        .Property("walkable", &Collider::IsWalkable, &Collider::SetWalkable);
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    auto box = registry.Register<BoxCollider>();
    ColliderFields(box).Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    auto sphere = registry.Register<SphereCollider>();
    ColliderFields(sphere).Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    auto capsule = registry.Register<CapsuleCollider>();
    ColliderFields(capsule)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
}

}  // namespace Platform
