#pragma once

namespace Platform {

class ComponentRegistry;

/// Registers the UI's component types for content and their enums, and widens the "sprite"
/// asset kind: a name of the engine's built-in pictures (Sprites::Find), or else of the UI
/// atlas (SpriteAtlas). Call after the render module's registration.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Platform
