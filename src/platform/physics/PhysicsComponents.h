#pragma once

namespace Platform {

class ComponentRegistry;

/// The colliders and bodies that content can name ("Platform::BoxCollider", ...).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Platform
