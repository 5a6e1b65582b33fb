#pragma once

namespace Platform {

class ComponentRegistry;

/// Registers the UI's component types for content, their enums, and the "sprite" asset kind
/// (a name of the UI atlas, SpriteAtlas, or else of the engine's built-in pictures).
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Platform
