#pragma once

namespace Platform {

class ComponentRegistry;

/// Registers every engine component type, enum and asset kind that content can name.
///
/// Each engine module keeps its registrations in its own function, e.g.
/// `void RegisterPhysicsComponents(ComponentRegistry&)` in platform/physics, and adds one call
/// to it in PlatformComponents.cpp. The game registers its own types in a function of its own,
/// called after this one by the game's start-up and by the content tool.
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace Platform
